#pragma once

#include "Common/Code/Events/CEvent.h"

namespace Common::Events::Dialog
{

// Posted when the listener plug-in shuts down: the palettes are to be removed.
class CRemoveDialogsEvent : public CEvent
{
public:
    CRemoveDialogsEvent() = default;
    ~CRemoveDialogsEvent() override;

    void Dispatch(CEventHandler& handler) override;
};

} // namespace Common::Events::Dialog
