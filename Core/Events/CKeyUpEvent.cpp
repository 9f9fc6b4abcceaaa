/*
 * Delivers a key release: Dispatch calls OnKeyUp with the stored code on low-level handlers and
 * passes over all others.
 */
#include "Core/Events/CKeyUpEvent.h"

#include "Core/Events/CLowLevelEventHandler.h"

namespace ORV::Core::Events
{

CKeyUpEvent::CKeyUpEvent(int const& code) : CLowLevelEvent(code)
{
}

void CKeyUpEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CLowLevelEventHandler*>(&handler))
        target->OnKeyUp(GetCode());
}

} // namespace ORV::Core::Events
