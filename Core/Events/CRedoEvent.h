/*
 * Narrows the general undo/redo event to a redo by overriding Dispatch.
 */
#pragma once

#include "Core/Events/CUndoRedoEvent.h"

namespace ORV::Core::Events
{

class CRedoEvent : public CUndoRedoEvent
{
public:
    CRedoEvent();

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
