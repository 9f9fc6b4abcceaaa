#include "Core/Events/DocumentEvents/CRotateCanvasEvent.h"

#include "Core/Events/CDocumentEventHandler.h"
#include "Common/Code/General/CException.h"
#include "Common/Code/Photoshop/CPIActionDesc.h"

namespace ORV::Core::Events
{

CRotateCanvasEvent::CRotateCanvasEvent(Common::Photoshop::CPIActionDesc& descriptor) : m_angle(0.0)
{
    try
    {
        uint32_t unit = 0;
        double angle = 0.0;
        descriptor.GetUnitFloat(FourCharCode("Angl"), &unit, &angle);
        m_angle = angle;
    }
    catch (Common::CException const&)
    {
        // A rotation whose angle cannot be read is still a rotation; its handler sees 0.
    }
}

void CRotateCanvasEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CDocumentEventHandler*>(&handler))
        target->OnRotateCanvas(*this);
}

} // namespace ORV::Core::Events
