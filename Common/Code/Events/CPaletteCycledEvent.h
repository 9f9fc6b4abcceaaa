#pragma once

#include "Common/Code/Events/CPaletteEvent.h"

namespace Common::Events::Palette
{

// The palette was cycled through its sizes.
class CPaletteCycledEvent : public CPaletteEvent
{
public:
    explicit CPaletteCycledEvent(GUI::CPaletteDialog& palette);
    ~CPaletteCycledEvent() override;

    void Dispatch(CEventHandler& handler) override;
};

} // namespace Common::Events::Palette
