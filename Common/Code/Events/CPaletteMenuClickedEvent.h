#pragma once

#include "Common/Code/Events/CPaletteEvent.h"

namespace Common::Events::Palette
{

// An entry of the palette's fly-out menu was chosen.
class CPaletteMenuClickedEvent : public CPaletteEvent
{
public:
    CPaletteMenuClickedEvent(GUI::CPaletteDialog& palette, int index);
    ~CPaletteMenuClickedEvent() override;

    void Dispatch(CEventHandler& handler) override;
    int GetMenuIndex() const { return m_index; }

private:
    int m_index;
};

} // namespace Common::Events::Palette
