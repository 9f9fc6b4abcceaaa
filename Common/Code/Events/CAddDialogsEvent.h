#pragma once

#include "Common/Code/Events/CEvent.h"

namespace Common::Events::Dialog
{

// Posted when the listener plug-in starts up: the palettes are to be created.
class CAddDialogsEvent : public CEvent
{
public:
    CAddDialogsEvent() = default;
    ~CAddDialogsEvent() override;

    void Dispatch(CEventHandler& handler) override;
};

} // namespace Common::Events::Dialog
