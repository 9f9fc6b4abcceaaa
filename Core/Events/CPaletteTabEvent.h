/*
 * Represents a toggling of the palettes; it carries no data beyond its type.
 */
#pragma once

#include "Core/Events/CMainPaletteEvent.h"

namespace ORV::Core::Events
{

class CPaletteTabEvent : public CMainPaletteEvent
{
public:
    CPaletteTabEvent();

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
