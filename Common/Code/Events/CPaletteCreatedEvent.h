#pragma once

#include "Common/Code/Events/CPaletteEvent.h"

namespace Common::Events::Palette
{

// The palette has been set up.
class CPaletteCreatedEvent : public CPaletteEvent
{
public:
    explicit CPaletteCreatedEvent(GUI::CPaletteDialog& palette);
    ~CPaletteCreatedEvent() override;

    void Dispatch(CEventHandler& handler) override;
};

} // namespace Common::Events::Palette
