#pragma once

#include "Platform/RezIvur/BColorSystem.h"
#include "Platform/RezIvur/BSharedPtr.h"

namespace RezIvur
{

// Typed view of an image's samples: data order (0 one plane, 1 planar), channels, bits per sample
// (8 and 16 unsigned, 32 float) and where row 0 lies. The largest sample value starts as the
// editor's, 255, 32768 and 1.0; an image whose samples run further sets its own.
class BPixelAccessor
{
public:
    enum EDataOrder : int
    {
        kSinglePlane = 0,
        kPlanar = 1
    };

    BPixelAccessor(int dataOrder, unsigned int channels, unsigned int depth, bool topLeftOrigin);

    int GetDataOrder() const { return m_dataOrder; }
    unsigned int GetChannels() const { return m_channels; }
    unsigned int GetDepth() const { return m_depth; }
    bool IsTopLeftOrigin() const { return m_topLeftOrigin; }
    bool IsFloat() const { return m_depth == 32; }
    double GetMaximumSampleValue() const { return m_maximumSampleValue; }
    void SetMaximumSampleValue(double value) { m_maximumSampleValue = value; }

    BSharedPtr<BColorSystem> const& GetColorSystem() const { return m_colorSystem; }
    void SetColorSystem(BSharedPtr<BColorSystem> const& colorSystem) { m_colorSystem = colorSystem; }

    // 255 at 8 bits, 32768 at 16, 1.0 at 32; 0 for any other depth.
    static double EditorMaximum(unsigned int depth);

private:
    int m_dataOrder;
    unsigned int m_channels;
    unsigned int m_depth;
    bool m_topLeftOrigin;
    double m_maximumSampleValue;
    BSharedPtr<BColorSystem> m_colorSystem;
};

} // namespace RezIvur
