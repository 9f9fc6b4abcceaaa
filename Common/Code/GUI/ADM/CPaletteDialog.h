#pragma once

#include "Common/Code/Events/CPaletteEventHandler.h"

#include <vector>

namespace Common::GUI
{

class CPaletteItem;

// The window-system-neutral side of a palette: a palette event handler registered with the event
// dispatcher for its whole life, owning the palette items whose changes become events. Palettes
// compare by identity.
class CPaletteDialog : public Events::Palette::CPaletteEventHandler
{
public:
    CPaletteDialog();
    ~CPaletteDialog() override;
    CPaletteDialog(CPaletteDialog const&) = delete;
    CPaletteDialog& operator=(CPaletteDialog const&) = delete;

    virtual bool IsVisible() const = 0;
    virtual void Show(bool show) = 0;
    virtual void SetLocked(bool locked) = 0;

    void AddPaletteItem(int itemID);
    // Deletes every item.
    void ClearItemList();
    std::vector<CPaletteItem*> const& GetPaletteItems() const { return m_paletteItems; }

    bool operator==(CPaletteDialog const& other) const { return this == &other; }
    bool operator!=(CPaletteDialog const& other) const { return this != &other; }
    bool operator==(CPaletteDialog const* other) const { return other != nullptr && this == other; }
    bool operator!=(CPaletteDialog const* other) const { return !(*this == other); }

private:
    std::vector<CPaletteItem*> m_paletteItems;
};

} // namespace Common::GUI
