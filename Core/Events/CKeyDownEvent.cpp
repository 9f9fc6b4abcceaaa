/*
 * Passes the event's code to OnKeyDown of a low-level handler; a handler of another type gets no
 * call.
 */
#include "Core/Events/CKeyDownEvent.h"

#include "Core/Events/CLowLevelEventHandler.h"

namespace ORV::Core::Events
{

CKeyDownEvent::CKeyDownEvent(int const& code) : CLowLevelEvent(code)
{
}

void CKeyDownEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CLowLevelEventHandler*>(&handler))
        target->OnKeyDown(GetCode());
}

} // namespace ORV::Core::Events
