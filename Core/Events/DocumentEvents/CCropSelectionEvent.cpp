/*
 * Reports a crop to the selection without its bounds; the cast skips handlers that are not
 * document handlers.
 */
#include "Core/Events/DocumentEvents/CCropSelectionEvent.h"

#include "Core/Events/CDocumentEventHandler.h"

namespace ORV::Core::Events
{

CCropSelectionEvent::CCropSelectionEvent() = default;

void CCropSelectionEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CDocumentEventHandler*>(&handler))
        target->OnCropSelection();
}

} // namespace ORV::Core::Events
