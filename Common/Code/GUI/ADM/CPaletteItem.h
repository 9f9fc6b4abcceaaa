#pragma once

#include "Platform/ADM/ADMTypes.h"

#include <cstdint>

namespace Common::GUI
{

class CPaletteDialog;

inline constexpr float kOSTicksPerSecond = 60.0f;

// Binds one item of an ADM palette to the palette's event stream: the item's user changes become
// item-changed events, and a change of the same item within one second of the previous change
// (of any item) is dropped. Owned by its palette.
class CPaletteItem
{
public:
    // The palette must be an ADM palette dialog.
    CPaletteItem(CPaletteDialog& palette, int itemID);
    virtual ~CPaletteItem();
    CPaletteItem(CPaletteItem const&) = delete;
    CPaletteItem& operator=(CPaletteItem const&) = delete;

    CPaletteDialog& GetDialog() const { return m_palette; }
    int GetItemId() const { return m_itemID; }

    // Item IDs only.
    bool operator==(CPaletteItem const& other) const { return m_itemID == other.m_itemID; }
    bool operator!=(CPaletteItem const& other) const { return m_itemID != other.m_itemID; }

    static ADMErr CPaletteItemNotifyProc(ADMItemRef item, ADMNotifierRef notifier);

    // Test API: forgets the last change.
    static void ResetDebounce();

private:
    CPaletteDialog& m_palette;
    int m_itemID;

    static inline ADMItemRef s_lastItemClicked = nullptr;
    static inline uint32_t s_lastNotificationTime = 0;
};

} // namespace Common::GUI
