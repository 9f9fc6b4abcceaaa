#pragma once

#include "Common/Code/Events/CPaletteEvent.h"

namespace Common::Events::Palette
{

// The palette asks for its menu to be brought up to date.
class CPaletteUpdateMenuEvent : public CPaletteEvent
{
public:
    explicit CPaletteUpdateMenuEvent(GUI::CPaletteDialog& palette);
    ~CPaletteUpdateMenuEvent() override;

    void Dispatch(CEventHandler& handler) override;
};

} // namespace Common::Events::Palette
