#pragma once

#include "Common/Code/Events/CPaletteEvent.h"

namespace Common::GUI
{
class CPaletteItem;
} // namespace Common::GUI

namespace Common::Events::Palette
{

// An item of the palette notified a change. The item outlives the event.
class CPaletteItemChangedEvent : public CPaletteEvent
{
public:
    CPaletteItemChangedEvent(GUI::CPaletteDialog& palette, GUI::CPaletteItem& item);
    ~CPaletteItemChangedEvent() override;

    void Dispatch(CEventHandler& handler) override;
    GUI::CPaletteItem& GetPaletteItem() const { return m_item; }

private:
    GUI::CPaletteItem& m_item;
};

} // namespace Common::Events::Palette
