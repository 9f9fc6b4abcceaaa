#pragma once

namespace RezIvur
{

// The colour model of an accessor's samples (1 grayscale, 2 RGB, 5 CMYK) and their largest value.
class BColorSystem
{
public:
    enum EColorSystem : int
    {
        kGrayColorSystem = 1,
        kRGBColorSystem = 2,
        kCMYKColorSystem = 5
    };

    BColorSystem(int colorSystem, double maximumValue) : m_colorSystem(colorSystem), m_maximumValue(maximumValue) {}

    int GetColorSystem() const { return m_colorSystem; }
    double GetMaximumValue() const { return m_maximumValue; }

private:
    int m_colorSystem;
    double m_maximumValue;
};

} // namespace RezIvur
