#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "Platform/CarbonUI/CarbonEvents.h"

struct OpaqueEventRef
{
    struct Parameter
    {
        EventParamType type = 0;
        std::vector<unsigned char> bytes;
    };

    UInt32 eventClass = 0;
    UInt32 eventKind = 0;
    std::map<EventParamName, Parameter> parameters;
};

struct OpaqueEventTargetRef
{
    // Both null: the application's target.
    WindowRef window = nullptr;
    MenuRef menu = nullptr;
};

struct OpaqueEventHandlerRef
{
    EventTargetRef target = nullptr;
    EventHandlerUPP procedure = nullptr;
    std::vector<EventTypeSpec> types;
    void* userData = nullptr;
    std::uint64_t serial = 0;
};

struct OpaqueEventHandlerCallRef
{
    struct Link
    {
        EventHandlerRef handler;
        std::uint64_t serial;
    };

    std::vector<Link> chain;
    std::size_t next = 0;
};

namespace CarbonUI
{

// Event targets, installed handlers and the events in flight behind the Carbon Event Manager
// calls. Main thread only.
class CEventModel
{
public:
    static CEventModel& Instance();

    // Test API: removes every handler, window target and menu target.
    void Reset();
    // How many handlers the target holds; 0 for an unknown target.
    std::size_t HandlerCount(EventTargetRef target) const;
    // Sends a window event whose direct object is the window to the window's target.
    OSStatus SendWindowEvent(WindowRef window, UInt32 kind);

    EventTargetRef ApplicationTarget() { return &m_application; }
    EventTargetRef WindowTarget(WindowRef window);
    // Drops the window's target with its handlers (the window is going).
    void ForgetWindow(WindowRef window);
    // Null for a reference the menu model does not hold.
    EventTargetRef MenuTarget(MenuRef menu);
    // Drops every menu's target with its handlers (the menus are going).
    void ForgetMenus();

    OSStatus Install(EventTargetRef target, EventHandlerUPP procedure, ItemCount count,
                     EventTypeSpec const* types, void* userData, EventHandlerRef* outRef);
    OSStatus Remove(EventHandlerRef handler);
    OSStatus CallNext(EventHandlerCallRef call, EventRef event);

    EventRef NewEvent(UInt32 eventClass, UInt32 eventKind);
    bool IsEvent(EventRef event) const { return m_events.count(event) != 0; }
    void DeleteEvent(EventRef event);
    OSStatus Send(EventRef event, EventTargetRef target);

private:
    CEventModel() = default;

    bool IsTarget(EventTargetRef target) const;
    bool IsLive(OpaqueEventHandlerCallRef::Link const& link) const;
    void AppendHandlers(EventTargetRef target, EventRef event,
                        std::vector<OpaqueEventHandlerCallRef::Link>& chain) const;
    void DropHandlersOf(EventTargetRef target);
    OSStatus RunChain(OpaqueEventHandlerCallRef& call, EventRef event);

    OpaqueEventTargetRef m_application;
    std::map<WindowRef, std::unique_ptr<OpaqueEventTargetRef>> m_windowTargets;
    std::map<MenuRef, std::unique_ptr<OpaqueEventTargetRef>> m_menuTargets;
    // Installation order; dispatch walks each target's handlers from the newest.
    std::vector<std::unique_ptr<OpaqueEventHandlerRef>> m_handlers;
    std::set<EventRef> m_events;
    std::vector<std::unique_ptr<OpaqueEventRef>> m_eventStore;
    std::uint64_t m_nextSerial = 1;
};

} // namespace CarbonUI
