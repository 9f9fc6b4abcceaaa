/*
 * Delivers a front document change to main palette handlers and passes by handlers of other types.
 */
#include "Core/Events/CFrontDocumentChangedEvent.h"

#include "Common/Code/Events/CEventDispatcher.h"
#include "Core/Events/CEventFactory.h"
#include "Core/Events/CMainPaletteEventHandler.h"

namespace ORV::Core::Events
{

CFrontDocumentChangedEvent::CFrontDocumentChangedEvent() = default;

void CFrontDocumentChangedEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CMainPaletteEventHandler*>(&handler))
        target->OnFrontDocumentChanged();
}

void CFrontDocumentChangedEvent::Send()
{
    // The factory can answer with null for a code, and then nothing goes to the dispatcher.
    if (Common::Events::CEvent* const event = CEventFactory::Create(0, nullptr, eFrontDocumentChangedEvent))
        Common::Events::CEventDispatcher::SendEvent(event);
}

} // namespace ORV::Core::Events
