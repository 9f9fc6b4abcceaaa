#pragma once

#include "Core/Events/CPSEvent.h"

namespace ORV::Core::Events
{

// An undo or redo whose direction is not known.
class CUndoRedoEvent : public CPSEvent
{
public:
    CUndoRedoEvent() = default;

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
