/*
 * Reads the flip axis while the event is built, then hands the event to OnFlipCanvas if the
 * handler is a CDocumentEventHandler.
 */
#include "Core/Events/DocumentEvents/CFlipCanvasEvent.h"

#include "Core/Events/CDocumentEventHandler.h"
#include "Common/Code/Photoshop/CPIActionDesc.h"

namespace ORV::Core::Events
{

CFlipCanvasEvent::CFlipCanvasEvent(Common::Photoshop::CPIActionDesc& descriptor) : m_axis(FourCharCode("None"))
{
    uint32_t type = 0;
    // The enumeration's type is read but dropped. An exception from this call leaves the
    // constructor, so no event exists.
    descriptor.GetEnumerated(FourCharCode("Axis"), &type, &m_axis);
}

void CFlipCanvasEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CDocumentEventHandler*>(&handler))
        target->OnFlipCanvas(*this);
}

} // namespace ORV::Core::Events
