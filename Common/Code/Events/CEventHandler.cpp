/*
 * Hands control back to the event, which picks the operation that fits this handler.
 */
#include "Common/Code/Events/CEventHandler.h"

#include "Common/Code/Events/CEvent.h"

namespace Common::Events
{

CEventHandler::~CEventHandler() = default;

void CEventHandler::OnEvent(CEvent& event)
{
    event.Dispatch(*this);
}

} // namespace Common::Events
