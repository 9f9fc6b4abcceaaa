#pragma once

#include "Core/Events/DocumentEvents/CDocumentEvent.h"

namespace Common::Photoshop
{
class CPIActionDesc;
}

namespace ORV::Core::Events
{

// The canvas was rotated by an angle in degrees (0 when it cannot be read).
class CRotateCanvasEvent : public CDocumentEvent
{
public:
    explicit CRotateCanvasEvent(Common::Photoshop::CPIActionDesc& descriptor);

    void Dispatch(Common::Events::CEventHandler& handler) override;
    double GetAngle() const { return m_angle; }

private:
    double m_angle;
};

} // namespace ORV::Core::Events
