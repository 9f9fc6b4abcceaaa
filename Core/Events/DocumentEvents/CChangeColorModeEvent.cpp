/*
 * Reports a colour mode change to document handlers without any parameters; the cast skips
 * handlers of other types.
 */
#include "Core/Events/DocumentEvents/CChangeColorModeEvent.h"

#include "Core/Events/CDocumentEventHandler.h"

namespace ORV::Core::Events
{

CChangeColorModeEvent::CChangeColorModeEvent() = default;

void CChangeColorModeEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CDocumentEventHandler*>(&handler))
        target->OnColorModeChanged();
}

} // namespace ORV::Core::Events
