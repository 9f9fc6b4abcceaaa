/*
 * Takes the 'DcPn' event kind when built, then reports a cut and move of the selection to document
 * handlers, skipping others.
 */
#include "Core/Events/DocumentEvents/CCutMoveSelectionEvent.h"

#include "Core/Events/CDocumentEventHandler.h"

namespace ORV::Core::Events
{

CCutMoveSelectionEvent::CCutMoveSelectionEvent()
{
    SetEventKind(FourCharCode("DcPn"));
}

void CCutMoveSelectionEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CDocumentEventHandler*>(&handler))
        target->OnCutMoveSelection();
}

} // namespace ORV::Core::Events
