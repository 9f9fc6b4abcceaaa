/*
 * Routes the request to create palettes to handlers of the dialog family, recognised by a cast at
 * delivery time.
 */
#include "Common/Code/Events/CAddDialogsEvent.h"

#include "Common/Code/Events/CDialogEventHandler.h"

namespace Common::Events::Dialog
{

CAddDialogsEvent::~CAddDialogsEvent() = default;

void CAddDialogsEvent::Dispatch(CEventHandler& handler)
{
    if (auto* const dialogHandler = dynamic_cast<CDialogEventHandler*>(&handler))
        dialogHandler->OnAddDialogs();
}

} // namespace Common::Events::Dialog
