#pragma once

#include "Core/Events/CPSEvent.h"

namespace ORV::Core::Events
{

// An event for the main palette.
class CMainPaletteEvent : public CPSEvent
{
public:
    CMainPaletteEvent() = default;
};

} // namespace ORV::Core::Events
