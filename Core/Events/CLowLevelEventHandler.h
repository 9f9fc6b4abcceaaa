#pragma once

#include "Common/Code/Events/CEventHandler.h"

namespace ORV::Core::Events
{

// Handlers of keystrokes and menu commands that no notification reports. Every operation does nothing by default, so a handler overrides what it needs.
class CLowLevelEventHandler : public virtual Common::Events::CEventHandler
{
public:
    CLowLevelEventHandler() = default;
    ~CLowLevelEventHandler() override = default;

    virtual void OnKeyDown(int const& /*code*/) {}
    virtual void OnKeyUp(int const& /*code*/) {}
    virtual void OnMenuSelected(int const& /*code*/) {}
};

} // namespace ORV::Core::Events
