/*
 * Maps item handles to palette items. The handle comes from the caller or from a finder shared by
 * all lists, which must be set before an item is registered without a handle.
 */
#include "Common/Code/Events/CPaletteItemList.h"

#include "Common/Code/Events/IPaletteItemHandleFinder.h"
#include "Common/Code/General/CExceptionNotImplemented.h"

namespace Common::GUI
{

namespace
{

IPaletteItemHandleFinder*& Finder()
{
    static IPaletteItemHandleFinder* finder = nullptr;
    return finder;
}

} // namespace

CPaletteItemList::CPaletteItemList() = default;

CPaletteItemList::~CPaletteItemList() = default;

void CPaletteItemList::SetHandleFinder(IPaletteItemHandleFinder* finder)
{
    // The finder is not owned: it must stay alive until it is replaced or reset to null.
    Finder() = finder;
}

IPaletteItemHandleFinder* CPaletteItemList::GetHandleFinder()
{
    return Finder();
}

void CPaletteItemList::RegisterItem(CPaletteItem& item)
{
    IPaletteItemHandleFinder* const finder = Finder();
    if (finder == nullptr)
        throw CExceptionNotImplemented(CEXCEPTION_LOCATION);
    RegisterItem(finder->FindItemHandle(item), item);
}

void CPaletteItemList::RegisterItem(_Opaque_ADMItem* handle, CPaletteItem& item)
{
    // A null handle is skipped silently; a handle registered again now leads to the newer item.
    if (handle != nullptr)
        m_items[Key(handle)] = &item;
}

CPaletteItem* CPaletteItemList::GetPaletteItem(_Opaque_ADMItem* handle) const
{
    auto const found = m_items.find(Key(handle));
    return found == m_items.end() ? nullptr : found->second;
}

std::uint64_t CPaletteItemList::Key(_Opaque_ADMItem* handle)
{
    // Just the address serves as key; the handle is not dereferenced, so its type can stay opaque.
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(handle));
}

} // namespace Common::GUI
