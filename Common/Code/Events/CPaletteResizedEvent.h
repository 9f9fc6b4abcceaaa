#pragma once

#include "Common/Code/Events/CPaletteEvent.h"

namespace Common::Events::Palette
{

// The palette's bounds changed. A resize waiting in the queue absorbs every later resize of the
// same palette, so a burst of them is delivered once.
class CPaletteResizedEvent : public CPaletteEvent
{
public:
    explicit CPaletteResizedEvent(GUI::CPaletteDialog& palette);
    ~CPaletteResizedEvent() override;

    void Dispatch(CEventHandler& handler) override;
    // Deletes a newer resize of the same palette and answers true; false for anything else.
    bool Merge(CEvent* newer) override;
};

} // namespace Common::Events::Palette
