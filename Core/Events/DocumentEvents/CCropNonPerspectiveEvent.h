#pragma once

#include "Core/Events/DocumentEvents/CDocumentEvent.h"
#include <QRect>

namespace Common::Photoshop
{
class CPIActionDesc;
}

namespace ORV::Core::Events
{

// A crop to a rectangle, possibly rotated. Supported is false when the crop also resized or gave
// its rectangle in a unit that cannot be followed; the handler then gives the georeference up.
class CCropNonPerspectiveEvent : public CDocumentEvent
{
public:
    explicit CCropNonPerspectiveEvent(Common::Photoshop::CPIActionDesc& descriptor);

    void Dispatch(Common::Events::CEventHandler& handler) override;
    // The rectangle between the two corners, each coordinate truncated.
    QRect GetSourceRectangle() const;
    double GetResolution() const { return m_resolution; }
    double GetAngle() const { return m_angle; }
    double GetWidth() const { return m_width; }
    double GetHeight() const { return m_height; }
    bool IsSupported() const { return m_supported; }

private:
    void ReadRectangle(Common::Photoshop::CPIActionDesc& descriptor);

    double m_resolution = 0.0;
    double m_angle = 0.0;
    double m_left = 0.0;
    double m_top = 0.0;
    double m_right = 0.0;
    double m_bottom = 0.0;
    double m_width = 0.0;
    double m_height = 0.0;
    bool m_supported = true;
};

} // namespace ORV::Core::Events
