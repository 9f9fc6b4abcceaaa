/*
 * Tells application handlers about idle time and folds repeated idle events into one.
 */
#include "Core/Events/CIdleEvent.h"
#include "Core/Events/CApplicationEventHandler.h"

namespace ORV::Core::Events
{

void CIdleEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CApplicationEventHandler*>(&handler))
        target->OnIdleEvent();
}

bool CIdleEvent::Merge(Common::Events::CEvent* newer)
{
    if (dynamic_cast<CIdleEvent*>(newer) == nullptr)
        return false;
    // Returning true means newer is gone, so the caller must not touch it; on false it is left
    // alone.
    delete newer;
    return true;
}

} // namespace ORV::Core::Events
