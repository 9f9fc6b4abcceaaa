/*
 * Turns an undo into an OnUndo call; handlers that do not take undo events are skipped.
 */
#include "Core/Events/CUndoEvent.h"

#include "Core/Events/CUndoRedoEventHandler.h"

namespace ORV::Core::Events
{

CUndoEvent::CUndoEvent() = default;

void CUndoEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CUndoRedoEventHandler*>(&handler))
        target->OnUndo();
}

} // namespace ORV::Core::Events
