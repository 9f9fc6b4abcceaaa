/*
 * Passes itself to application handlers so that they can read its tile fields, and declares that
 * it requires a result.
 */
#include "Core/Events/CTilingEvent.h"
#include "Core/Events/CApplicationEventHandler.h"

namespace ORV::Core::Events
{

CTilingEvent::CTilingEvent() : CApplicationEvent(0) {}

void CTilingEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CApplicationEventHandler*>(&handler))
        target->OnTiling(*this);
}

bool CTilingEvent::RequiresResult() const
{
    return true;
}

} // namespace ORV::Core::Events
