#pragma once

namespace Common::Events
{

class CEvent;

// Receives events. Handler interfaces of event families derive from it virtually, so that one
// object implementing several families is still one handler.
class CEventHandler
{
public:
    CEventHandler() = default;
    CEventHandler(CEventHandler const&) = default;
    CEventHandler& operator=(CEventHandler const&) = default;
    virtual ~CEventHandler();

    // Lets the event find the operation of this handler that is meant for it.
    virtual void OnEvent(CEvent& event);

    // Identity, not value.
    bool operator==(CEventHandler const& other) const { return this == &other; }
    bool operator!=(CEventHandler const& other) const { return this != &other; }
};

} // namespace Common::Events
