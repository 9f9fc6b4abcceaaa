/*
 * Calls OnRemoveDialogs on handlers that are a CDialogEventHandler and ignores the rest; the event
 * carries no data.
 */
#include "Common/Code/Events/CRemoveDialogsEvent.h"

#include "Common/Code/Events/CDialogEventHandler.h"

namespace Common::Events::Dialog
{

CRemoveDialogsEvent::~CRemoveDialogsEvent() = default;

void CRemoveDialogsEvent::Dispatch(CEventHandler& handler)
{
    if (auto* const dialogHandler = dynamic_cast<CDialogEventHandler*>(&handler))
        dialogHandler->OnRemoveDialogs();
}

} // namespace Common::Events::Dialog
