#pragma once

#include "Common/Code/Events/CEventHandler.h"

namespace Common::GUI
{
class CPaletteDialog;
class CPaletteItem;
} // namespace Common::GUI

namespace Common::Events::Palette
{

// Receives what happens to the editor-docked palettes. Every palette event of every palette
// reaches every registered palette handler; one that cares about its own palette compares the
// palette with itself. Every operation does nothing unless overridden.
class CPaletteEventHandler : public virtual CEventHandler
{
public:
    ~CPaletteEventHandler() override;

    virtual void OnPaletteCollapsed(GUI::CPaletteDialog& palette);
    virtual void OnPaletteCreated(GUI::CPaletteDialog& palette);
    virtual void OnPaletteCycled(GUI::CPaletteDialog& palette);
    virtual void OnPaletteDestroyed(GUI::CPaletteDialog& palette);
    virtual void OnPaletteExpanded(GUI::CPaletteDialog& palette);
    virtual void OnPaletteGotFocus(GUI::CPaletteDialog& palette);
    virtual void OnPaletteHidden(GUI::CPaletteDialog& palette);
    virtual void OnPaletteItemChanged(GUI::CPaletteDialog& palette, GUI::CPaletteItem& item);
    virtual void OnPaletteLostFocus(GUI::CPaletteDialog& palette);
    virtual void OnPaletteMenuClicked(GUI::CPaletteDialog& palette, int index);
    virtual void OnPaletteMoved(GUI::CPaletteDialog& palette);
    virtual void OnPaletteResized(GUI::CPaletteDialog& palette);
    virtual void OnPaletteShown(GUI::CPaletteDialog& palette);
    virtual void OnPaletteUpdateMenu(GUI::CPaletteDialog& palette);
    virtual void OnPaletteZoomHit(GUI::CPaletteDialog& palette);
};

} // namespace Common::Events::Palette
