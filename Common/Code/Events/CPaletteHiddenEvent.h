/*
 * Declares the event that carries a hidden palette to the palette handlers; it refers to the
 * palette without owning it.
 */
#pragma once

#include "Common/Code/Events/CPaletteEvent.h"

namespace Common::Events::Palette
{

// The palette was hidden.
class CPaletteHiddenEvent : public CPaletteEvent
{
public:
    explicit CPaletteHiddenEvent(GUI::CPaletteDialog& palette);
    ~CPaletteHiddenEvent() override;

    void Dispatch(CEventHandler& handler) override;
};

} // namespace Common::Events::Palette
