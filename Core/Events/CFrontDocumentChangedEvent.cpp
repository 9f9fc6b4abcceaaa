#include "Core/Events/CFrontDocumentChangedEvent.h"

#include "Core/Events/CMainPaletteEventHandler.h"

namespace ORV::Core::Events
{

CFrontDocumentChangedEvent::CFrontDocumentChangedEvent() = default;

void CFrontDocumentChangedEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CMainPaletteEventHandler*>(&handler))
        target->OnFrontDocumentChanged();
}

} // namespace ORV::Core::Events
