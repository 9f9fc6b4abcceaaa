#pragma once

#include "Common/Code/Events/CEventHandler.h"

namespace ORV::Core::Events
{

// Handlers of undo and redo. Every operation does nothing by default, so a handler overrides what it needs.
class CUndoRedoEventHandler : public virtual Common::Events::CEventHandler
{
public:
    CUndoRedoEventHandler() = default;
    ~CUndoRedoEventHandler() override = default;

    virtual void OnUndo() {}
    virtual void OnRedo() {}
    virtual void OnUndoRedo() {}
};

} // namespace ORV::Core::Events
