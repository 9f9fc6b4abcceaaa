#pragma once

#include "Common/Code/Events/CEventHandler.h"

namespace ORV::Core::Events
{

// Handlers of the main palette's events. Every operation does nothing by default, so a handler overrides what it needs.
class CMainPaletteEventHandler : public Common::Events::CEventHandler
{
public:
    CMainPaletteEventHandler() = default;
    ~CMainPaletteEventHandler() override = default;

    virtual void OnFrontDocumentChanged() {}
    virtual void OnPalettesToggled() {}
    virtual void OnApplicationLaunched() {}
};

} // namespace ORV::Core::Events
