/*
 * Delivers a redo by calling OnRedo on undo/redo handlers; a handler of another type is ignored.
 */
#include "Core/Events/CRedoEvent.h"

#include "Core/Events/CUndoRedoEventHandler.h"

namespace ORV::Core::Events
{

CRedoEvent::CRedoEvent() = default;

void CRedoEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CUndoRedoEventHandler*>(&handler))
        target->OnRedo();
}

} // namespace ORV::Core::Events
