#pragma once

#include "Common/Code/Events/CPaletteEvent.h"

namespace Common::Events::Palette
{

// The palette was dragged to another place.
class CPaletteMovedEvent : public CPaletteEvent
{
public:
    explicit CPaletteMovedEvent(GUI::CPaletteDialog& palette);
    ~CPaletteMovedEvent() override;

    void Dispatch(CEventHandler& handler) override;
};

} // namespace Common::Events::Palette
