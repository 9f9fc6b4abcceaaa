#pragma once

#include "Core/Events/CMainPaletteEvent.h"

namespace ORV::Core::Events
{

class CFrontDocumentChangedEvent : public CMainPaletteEvent
{
public:
    CFrontDocumentChangedEvent();

    void Dispatch(Common::Events::CEventHandler& handler) override;

    // Made by the event factory (no host ID, no descriptor) and sent through the dispatcher.
    static void Send();
};

} // namespace ORV::Core::Events
