/*
 * Declares the event that carries a collapsed palette to the palette handlers; it refers to the
 * palette without owning it.
 */
#pragma once

#include "Common/Code/Events/CPaletteEvent.h"

namespace Common::Events::Palette
{

// The palette was collapsed.
class CPaletteCollapsedEvent : public CPaletteEvent
{
public:
    explicit CPaletteCollapsedEvent(GUI::CPaletteDialog& palette);
    ~CPaletteCollapsedEvent() override;

    void Dispatch(CEventHandler& handler) override;
};

} // namespace Common::Events::Palette
