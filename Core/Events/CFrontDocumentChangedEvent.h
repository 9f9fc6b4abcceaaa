#pragma once

#include "Core/Events/CMainPaletteEvent.h"

namespace ORV::Core::Events
{

class CFrontDocumentChangedEvent : public CMainPaletteEvent
{
public:
    CFrontDocumentChangedEvent();

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
