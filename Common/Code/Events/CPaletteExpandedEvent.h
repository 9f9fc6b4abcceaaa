/*
 * Declares the event that carries an expanded palette to the palette handlers; it refers to the
 * palette without owning it.
 */
#pragma once

#include "Common/Code/Events/CPaletteEvent.h"

namespace Common::Events::Palette
{

// The palette was expanded.
class CPaletteExpandedEvent : public CPaletteEvent
{
public:
    explicit CPaletteExpandedEvent(GUI::CPaletteDialog& palette);
    ~CPaletteExpandedEvent() override;

    void Dispatch(CEventHandler& handler) override;
};

} // namespace Common::Events::Palette
