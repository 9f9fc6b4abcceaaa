#pragma once

#include "Common/Code/Events/CPaletteEvent.h"

namespace Common::Events::Palette
{

// The palette stopped being the active window.
class CPaletteLostFocusEvent : public CPaletteEvent
{
public:
    explicit CPaletteLostFocusEvent(GUI::CPaletteDialog& palette);
    ~CPaletteLostFocusEvent() override;

    void Dispatch(CEventHandler& handler) override;
};

} // namespace Common::Events::Palette
