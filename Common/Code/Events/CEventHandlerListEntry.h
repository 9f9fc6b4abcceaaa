#pragma once

namespace Common::Events
{

class CEventHandler;

// One registration: the handler and whether the list owns it.
class CEventHandlerListEntry
{
public:
    CEventHandlerListEntry(CEventHandler* handler, bool autoDelete);
    CEventHandlerListEntry(CEventHandlerListEntry const&) = delete;
    CEventHandlerListEntry& operator=(CEventHandlerListEntry const&) = delete;
    // Deletes the handler when it was registered with auto-delete.
    virtual ~CEventHandlerListEntry();

    bool IsAutoDeleted() const { return m_autoDelete; }
    CEventHandler* GetEventHandler() const { return m_handler; }

private:
    bool m_autoDelete;
    CEventHandler* m_handler;
};

} // namespace Common::Events
