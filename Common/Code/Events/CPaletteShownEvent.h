/*
 * Declares a palette event without data of its own; what sets it apart is the handler method its
 * Dispatch calls.
 */
#pragma once

#include "Common/Code/Events/CPaletteEvent.h"

namespace Common::Events::Palette
{

// The palette was shown.
class CPaletteShownEvent : public CPaletteEvent
{
public:
    explicit CPaletteShownEvent(GUI::CPaletteDialog& palette);
    ~CPaletteShownEvent() override;

    void Dispatch(CEventHandler& handler) override;
};

} // namespace Common::Events::Palette
