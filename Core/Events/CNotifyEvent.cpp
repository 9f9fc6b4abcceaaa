/*
 * Tells handlers that the editor has launched. The two casts are independent, so a handler of both
 * types is called once through each.
 */
#include "Core/Events/CNotifyEvent.h"
#include "Core/Events/CApplicationEventHandler.h"
#include "Core/Events/CMainPaletteEventHandler.h"

namespace ORV::Core::Events
{

void CNotifyEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* application = dynamic_cast<CApplicationEventHandler*>(&handler))
        application->OnApplicationLaunched();
    if (auto* palette = dynamic_cast<CMainPaletteEventHandler*>(&handler))
        palette->OnApplicationLaunched();
}

} // namespace ORV::Core::Events
