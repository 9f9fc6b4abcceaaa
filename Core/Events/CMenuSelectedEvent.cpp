/*
 * Delivers a menu pick: Dispatch calls OnMenuSelected with the stored code on low-level handlers;
 * for other handlers nothing happens.
 */
#include "Core/Events/CMenuSelectedEvent.h"

#include "Core/Events/CLowLevelEventHandler.h"

namespace ORV::Core::Events
{

CMenuSelectedEvent::CMenuSelectedEvent(int const& code) : CLowLevelEvent(code)
{
}

void CMenuSelectedEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CLowLevelEventHandler*>(&handler))
        target->OnMenuSelected(GetCode());
}

} // namespace ORV::Core::Events
