#pragma once

#include "Common/Code/Events/CEventHandler.h"

namespace Common::Events::Dialog
{

// Asked to create or remove its palettes (the listener plug-in). Both do nothing unless overridden.
class CDialogEventHandler : public virtual CEventHandler
{
public:
    ~CDialogEventHandler() override;

    virtual void OnAddDialogs();
    virtual void OnRemoveDialogs();
};

} // namespace Common::Events::Dialog
