#pragma once

#include <cstdint>
#include <map>

#include "Common/Code/General/CSingleton.h"

struct _Opaque_ADMItem;

namespace Common::GUI
{

class CPaletteItem;
class IPaletteItemHandleFinder;

// Leads from a dialog-manager item handle back to the palette item that owns it (the item
// notification procedure turns notifications into item-changed events with it). Entries are
// never removed; the items are not owned.
class CPaletteItemList : public CSingleton<CPaletteItemList>
{
public:
    CPaletteItemList();
    CPaletteItemList(CPaletteItemList const&) = delete;
    CPaletteItemList& operator=(CPaletteItemList const&) = delete;
    ~CPaletteItemList() override;

    // The dialog-manager layer's finder (not owned; null removes it).
    static void SetHandleFinder(IPaletteItemHandleFinder* finder);
    static IPaletteItemHandleFinder* GetHandleFinder();

    // Stores the item under its handle, replacing an earlier entry. Without a finder this throws
    // CExceptionNotImplemented; an item without a handle is not stored.
    void RegisterItem(CPaletteItem& item);
    // Stores the item under the given handle, replacing an earlier entry; a null handle is ignored.
    void RegisterItem(_Opaque_ADMItem* handle, CPaletteItem& item);
    // The item stored under the handle, or null for a handle never registered.
    CPaletteItem* GetPaletteItem(_Opaque_ADMItem* handle) const;

private:
    static std::uint64_t Key(_Opaque_ADMItem* handle);

    std::map<std::uint64_t, CPaletteItem*> m_items;
};

} // namespace Common::GUI
