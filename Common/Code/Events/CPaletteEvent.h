#pragma once

#include "Common/Code/Events/CEvent.h"

namespace Common::GUI
{
class CPaletteDialog;
} // namespace Common::GUI

namespace Common::Events::Palette
{

// Something that happened to one palette. The palette outlives its events.
class CPaletteEvent : public CEvent
{
public:
    explicit CPaletteEvent(GUI::CPaletteDialog& palette);
    ~CPaletteEvent() override;

    GUI::CPaletteDialog& GetPaletteDialog() const { return m_palette; }

private:
    GUI::CPaletteDialog& m_palette;
};

} // namespace Common::Events::Palette
