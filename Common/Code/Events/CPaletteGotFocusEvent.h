#pragma once

#include "Common/Code/Events/CPaletteEvent.h"

namespace Common::Events::Palette
{

// The palette became the active window.
class CPaletteGotFocusEvent : public CPaletteEvent
{
public:
    explicit CPaletteGotFocusEvent(GUI::CPaletteDialog& palette);
    ~CPaletteGotFocusEvent() override;

    void Dispatch(CEventHandler& handler) override;
};

} // namespace Common::Events::Palette
