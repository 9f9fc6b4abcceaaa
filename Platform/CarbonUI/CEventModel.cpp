/*
 * Delivers events to handlers installed on the application, a window or a menu. Send collects the
 * matching handlers into a chain, from the target outwards to the application, and RunChain calls
 * them until one handles the event. A handler can pass the event on itself through CallNext, which
 * continues the same chain. The model owns targets, handlers and events and gives out raw
 * pointers, so incoming ones are looked up in its own lists before use. Handlers must go before
 * the window or menu target they point at.
 */
#include "Platform/CarbonUI/CEventModel.h"

#include "Platform/CarbonUI/CMenuModel.h"

#include <algorithm>

namespace CarbonUI
{

namespace
{

// The target of a window or a menu, made on first use.
template <class Key>
EventTargetRef TargetOf(std::map<Key, std::unique_ptr<OpaqueEventTargetRef>>& targets, Key key, Key OpaqueEventTargetRef::*field)
{
    // The map holds the target by unique_ptr, so its address stays the same while other keys are
    // added, and handlers can keep it.
    auto& target = targets[key];
    if (!target)
    {
        target = std::make_unique<OpaqueEventTargetRef>();
        (*target).*field = key;
    }
    return target.get();
}

} // namespace

CEventModel& CEventModel::Instance()
{
    static CEventModel model;
    return model;
}

void CEventModel::Reset()
{
    // Events are not deleted here. m_nextSerial also keeps counting, so a chain still running
    // cannot take a handler installed afterwards for one of its own.
    m_handlers.clear();
    m_windowTargets.clear();
    m_menuTargets.clear();
}

std::size_t CEventModel::HandlerCount(EventTargetRef target) const
{
    return static_cast<std::size_t>(std::count_if(m_handlers.begin(), m_handlers.end(),
                                                  [target](auto const& h) { return h->target == target; }));
}

OSStatus CEventModel::SendWindowEvent(WindowRef window, UInt32 kind)
{
    // Creates the target if the window has none yet, so Send accepts a window that never had a
    // handler.
    EventTargetRef const target = WindowTarget(window);
    if (target == nullptr)
        return errInvalidWindowRef;
    EventRef const event = NewEvent(kEventClassWindow, kind);
    auto& parameter = event->parameters[kEventParamDirectObject];
    parameter.type = typeWindowRef;
    // The parameter carries the bytes of the window reference itself, not of the object it points
    // to.
    auto const* bytes = reinterpret_cast<unsigned char const*>(&window);
    parameter.bytes.assign(bytes, bytes + sizeof window);
    OSStatus const result = Send(event, target);
    // The event lives only for this send, so a handler must not keep the reference after it
    // returns.
    DeleteEvent(event);
    return result;
}

EventTargetRef CEventModel::WindowTarget(WindowRef window)
{
    if (window == nullptr)
        return nullptr;
    return TargetOf(m_windowTargets, window, &OpaqueEventTargetRef::window);
}

void CEventModel::ForgetWindow(WindowRef window)
{
    auto const found = m_windowTargets.find(window);
    if (found == m_windowTargets.end())
        return;
    // Handlers are found by their raw target pointer. Left in place, they would point at a freed
    // target and could match a new one allocated at the same address.
    DropHandlersOf(found->second.get());
    m_windowTargets.erase(found);
}

EventTargetRef CEventModel::MenuTarget(MenuRef menu)
{
    if (!CMenuModel::Instance().IsMenu(menu))
        return nullptr;
    return TargetOf(m_menuTargets, menu, &OpaqueEventTargetRef::menu);
}

void CEventModel::ForgetMenus()
{
    for (auto const& [menu, target] : m_menuTargets)
        DropHandlersOf(target.get());
    m_menuTargets.clear();
}

void CEventModel::DropHandlersOf(EventTargetRef target)
{
    m_handlers.erase(std::remove_if(m_handlers.begin(), m_handlers.end(),
                                    [target](auto const& h) { return h->target == target; }),
                     m_handlers.end());
}

bool CEventModel::IsTarget(EventTargetRef target) const
{
    if (target == &m_application)
        return true;
    // Only addresses are compared, so a reference to a target already forgotten is rejected
    // without being read.
    auto const isTarget = [target](auto const& entry) { return entry.second.get() == target; };
    return target != nullptr && (std::any_of(m_windowTargets.begin(), m_windowTargets.end(), isTarget) ||
                                 std::any_of(m_menuTargets.begin(), m_menuTargets.end(), isTarget));
}

OSStatus CEventModel::Install(EventTargetRef target, EventHandlerUPP procedure, ItemCount count,
                              EventTypeSpec const* types, void* userData, EventHandlerRef* outRef)
{
    if (outRef != nullptr)
        *outRef = nullptr;
    // A count of 0 may come with null types. Such a handler is installed but matches no event.
    if (!IsTarget(target) || procedure == nullptr || (count != 0 && types == nullptr))
        return paramErr;
    auto handler = std::make_unique<OpaqueEventHandlerRef>();
    handler->target = target;
    handler->procedure = procedure;
    handler->types.assign(types, types + count);
    handler->userData = userData;
    // The serial tells this handler from a later one that happens to get the same address.
    handler->serial = m_nextSerial++;
    if (outRef != nullptr)
        *outRef = handler.get();
    m_handlers.push_back(std::move(handler));
    return noErr;
}

OSStatus CEventModel::Remove(EventHandlerRef handler)
{
    // Compares addresses only, so removing a handler twice gives paramErr instead of reading freed
    // memory.
    auto const found = std::find_if(m_handlers.begin(), m_handlers.end(),
                                    [handler](auto const& h) { return h.get() == handler; });
    if (handler == nullptr || found == m_handlers.end())
        return paramErr;
    m_handlers.erase(found);
    return noErr;
}

bool CEventModel::IsLive(OpaqueEventHandlerCallRef::Link const& link) const
{
    // Address and serial must both match. If handler 5 is removed and handler 9 is allocated in
    // its place, a link holding serial 5 is no longer live and handler 9 is not called by mistake.
    return std::any_of(m_handlers.begin(), m_handlers.end(),
                       [&link](auto const& h)
                       { return h.get() == link.handler && h->serial == link.serial; });
}

void CEventModel::AppendHandlers(EventTargetRef target, EventRef event,
                                 std::vector<OpaqueEventHandlerCallRef::Link>& chain) const
{
    // Walks backwards so that the handler installed last is asked first and can override earlier
    // ones on the same target.
    for (auto h = m_handlers.rbegin(); h != m_handlers.rend(); ++h)
    {
        if ((*h)->target != target)
            continue;
        bool const wanted =
            std::any_of((*h)->types.begin(), (*h)->types.end(),
                        [event](EventTypeSpec const& spec) {
                            return spec.eventClass == event->eventClass && spec.eventKind == event->eventKind;
                        });
        if (wanted)
            chain.push_back({h->get(), (*h)->serial});
    }
}

OSStatus CEventModel::RunChain(OpaqueEventHandlerCallRef& call, EventRef event)
{
    while (call.next < call.chain.size())
    {
        // The link is copied and the position advanced before the call, because the handler may
        // re-enter through CallNext. With a chain A, B, C, A calling CallNext runs B; if A then
        // returns eventNotHandledErr, this loop goes on with C and B does not run twice.
        OpaqueEventHandlerCallRef::Link const link = call.chain[call.next++];
        // Handlers removed since the event was sent are skipped.
        if (!IsLive(link))
            continue;
        // The handler may remove itself during this call, so link.handler must not be used after
        // it.
        OSStatus const result = link.handler->procedure(&call, event, link.handler->userData);
        if (result != eventNotHandledErr)
            return result;
    }
    return eventNotHandledErr;
}

OSStatus CEventModel::CallNext(EventHandlerCallRef call, EventRef event)
{
    // The call record lives on the stack of Send, so a handler may use its reference only while
    // that send is running.
    if (call == nullptr || !IsEvent(event))
        return paramErr;
    return RunChain(*call, event);
}

EventRef CEventModel::NewEvent(UInt32 eventClass, UInt32 eventKind)
{
    auto event = std::make_unique<OpaqueEventRef>();
    event->eventClass = eventClass;
    event->eventKind = eventKind;
    EventRef const raw = event.get();
    m_eventStore.push_back(std::move(event));
    // The set answers whether a reference is live, while m_eventStore owns the object; both must
    // change together.
    m_events.insert(raw);
    return raw;
}

void CEventModel::DeleteEvent(EventRef event)
{
    // An unknown or already deleted event is not in the set, so the call does nothing.
    if (m_events.erase(event) == 0)
        return;
    m_eventStore.erase(std::remove_if(m_eventStore.begin(), m_eventStore.end(),
                                      [event](auto const& e) { return e.get() == event; }),
                       m_eventStore.end());
}

OSStatus CEventModel::Send(EventRef event, EventTargetRef target)
{
    if (!IsEvent(event) || !IsTarget(target))
        return paramErr;
    OpaqueEventHandlerCallRef call;
    // The chain is fixed before any handler runs. Handlers installed during the send do not see
    // this event, and removed ones are skipped by RunChain.
    AppendHandlers(target, event, call.chain);
    // A menu's event goes on to the menus it hangs under, up to the menu bar.
    if (target->menu != nullptr)
    {
        CMenuModel const& menus = CMenuModel::Instance();
        int depth = 0;
        // The depth limit ends the walk even if the menus were linked in a circle. Parents are
        // looked up with find rather than MenuTarget, because a menu without a target has no
        // handlers and needs none created.
        for (MenuRef parent = menus.Parent(target->menu); parent != nullptr && depth < CMenuModel::kMaxSubmenuDepth;
             parent = menus.Parent(parent), ++depth)
            if (auto const found = m_menuTargets.find(parent); found != m_menuTargets.end())
                AppendHandlers(found->second.get(), event, call.chain);
    }
    // The application comes last, as the fallback. It is left out when it is the target itself, or
    // its handlers would be in the chain twice.
    if (target != &m_application)
        AppendHandlers(&m_application, event, call.chain);
    return RunChain(call, event);
}

} // namespace CarbonUI
