/*
 * Reports an undo or redo of unknown direction through OnUndoRedo; handlers of other types are
 * skipped.
 */
#include "Core/Events/CUndoRedoEvent.h"
#include "Core/Events/CUndoRedoEventHandler.h"

namespace ORV::Core::Events
{

void CUndoRedoEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CUndoRedoEventHandler*>(&handler))
        target->OnUndoRedo();
}

} // namespace ORV::Core::Events
