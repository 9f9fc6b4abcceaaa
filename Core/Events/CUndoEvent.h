/*
 * The undo whose direction is known, so it replaces the base class's Dispatch.
 */
#pragma once

#include "Core/Events/CUndoRedoEvent.h"

namespace ORV::Core::Events
{

class CUndoEvent : public CUndoRedoEvent
{
public:
    CUndoEvent();

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
