/*
 * Serves two tables, one for the lists that belong to items and one for the entries in those
 * lists. List functions go through FindList and entry functions through FindEntry, which report
 * the call and return null when the model no longer holds the object. SetMenuID fills a list
 * through the model; the other functions read or change what is already there. Lists and entries
 * stay owned by their item, so the pointers handed out are borrowed.
 */
#include "Host/ADM/CADMListSuite.h"

#include "Host/ADM/CADMModel.h"
#include "Host/Engine/CHostEngine.h"

namespace Host
{

namespace
{

CADMModel& Model()
{
    return CHostEngine::Current().ADM();
}

// The list of a live item, or null.
_Opaque_ADMList* FindList(char const* call, ADMListRef list)
{
    CHostEngine::Current().Enter(call);
    if (list == nullptr)
        return nullptr;
    _Opaque_ADMItem* const item = Model().FindItem(list->item);
    // A live item isn't enough: it must still own this very list, not another one in its place.
    return item != nullptr && item->list.get() == list ? list : nullptr;
}

// An entry of a live list, or null.
_Opaque_ADMEntry* FindEntry(char const* call, ADMEntryRef entry)
{
    CHostEngine::Current().Enter(call);
    if (entry == nullptr)
        return nullptr;
    // Walk the live lists: an entry is only trusted when a live list still holds it.
    for (ADMDialogRef dialog : Model().Dialogs())
    {
        // Compares addresses without reading through the caller's pointer, so a stale entry is
        // simply not found. The cost grows with the number of entries in all open dialogs.
        auto holds = [entry](_Opaque_ADMItem const* item) {
            if (item == nullptr || !item->list)
                return false;
            for (auto const& e : item->list->entries)
                if (e.get() == entry)
                    return true;
            return false;
        };
        // The dialog's menu item is held apart from its items, so it needs its own test or its
        // entries would never be found.
        if (holds(dialog->menuItem.get()))
            return entry;
        for (auto const& item : dialog->items)
            if (holds(item.get()))
                return entry;
    }
    return nullptr;
}

ADMErr SetMenuID(ADMListRef list, SPPlugin* plugin, int32_t menuID, char const*)
{
    // Reports the call under its own name first, because a fault from the engine has to be
    // returned to the caller. FindList discards that result, so its lookup is reported separately
    // as "ADMList.Find".
    if (ADMErr fault = CHostEngine::Current().Enter("ADMList.SetMenuID"))
        return fault;
    _Opaque_ADMList* const l = FindList("ADMList.Find", list);
    if (l == nullptr)
        return kADMBadParameterErr;
    return Model().LoadMenu(*l, plugin, menuID);
}

int32_t GetMenuID(ADMListRef list)
{
    _Opaque_ADMList* const l = FindList("ADMList.GetMenuID", list);
    return l != nullptr ? l->menuID : 0;
}

int32_t NumberOfEntries(ADMListRef list)
{
    _Opaque_ADMList* const l = FindList("ADMList.NumberOfEntries", list);
    return l != nullptr ? static_cast<int32_t>(l->entries.size()) : 0;
}

ADMEntryRef IndexEntry(ADMListRef list, int32_t index)
{
    _Opaque_ADMList* const l = FindList("ADMList.IndexEntry", list);
    // Indexes start at 0. In a list of three entries 2 is the last valid one, and 3 or -1 gives
    // null.
    if (l == nullptr || index < 0 || index >= static_cast<int32_t>(l->entries.size()))
        return nullptr;
    return l->entries[static_cast<std::size_t>(index)].get();
}

ADMEntryRef GetActiveEntry(ADMListRef list)
{
    _Opaque_ADMList* const l = FindList("ADMList.GetActiveEntry", list);
    if (l == nullptr)
        return nullptr;
    // Returns the first active entry in list order. Activate doesn't clear the others, so several
    // can be active at once.
    for (auto const& entry : l->entries)
        if (entry->active)
            return entry.get();
    return nullptr;
}

ADMItemRef GetItem(ADMListRef list)
{
    _Opaque_ADMList* const l = FindList("ADMList.GetItem", list);
    return l != nullptr ? l->item : nullptr;
}

int32_t GetIndex(ADMEntryRef entry)
{
    _Opaque_ADMEntry* const e = FindEntry("ADMEntry.GetIndex", entry);
    // -1 marks a dead entry, because 0 is a valid index.
    return e != nullptr ? e->index : -1;
}

int32_t GetID(ADMEntryRef entry)
{
    _Opaque_ADMEntry* const e = FindEntry("ADMEntry.GetID", entry);
    return e != nullptr ? e->id : 0;
}

ADMListRef GetList(ADMEntryRef entry)
{
    _Opaque_ADMEntry* const e = FindEntry("ADMEntry.GetList", entry);
    return e != nullptr ? e->list : nullptr;
}

void GetTextW(ADMEntryRef entry, ADMUnicode* text, int32_t maxLength)
{
    // The buffer is left as it was when the entry is not found.
    if (_Opaque_ADMEntry* const e = FindEntry("ADMEntry.GetTextW", entry))
        CADMModel::CopyText(e->text, text, maxLength);
}

int32_t GetTextLengthW(ADMEntryRef entry)
{
    _Opaque_ADMEntry* const e = FindEntry("ADMEntry.GetTextLengthW", entry);
    return e != nullptr ? static_cast<int32_t>(e->text.size()) : 0;
}

void Enable(ADMEntryRef entry, ADMBoolean enable)
{
    if (_Opaque_ADMEntry* const e = FindEntry("ADMEntry.Enable", entry))
        e->enabled = enable != 0;
}

ADMBoolean IsEnabled(ADMEntryRef entry)
{
    _Opaque_ADMEntry* const e = FindEntry("ADMEntry.IsEnabled", entry);
    return e != nullptr && e->enabled;
}

void Activate(ADMEntryRef entry, ADMBoolean active)
{
    // Changes this entry alone. To move the selection, a caller must also deactivate the entry
    // that was active.
    if (_Opaque_ADMEntry* const e = FindEntry("ADMEntry.Activate", entry))
        e->active = active != 0;
}

ADMBoolean IsActive(ADMEntryRef entry)
{
    _Opaque_ADMEntry* const e = FindEntry("ADMEntry.IsActive", entry);
    return e != nullptr && e->active;
}

ADMBoolean IsSeparator(ADMEntryRef entry)
{
    _Opaque_ADMEntry* const e = FindEntry("ADMEntry.IsSeparator", entry);
    return e != nullptr && e->separator;
}

void SetTextW(ADMEntryRef entry, ADMUnicode const* text)
{
    if (_Opaque_ADMEntry* const e = FindEntry("ADMEntry.SetTextW", entry))
        e->text = CADMModel::Text(text);
}

// Both tables are filled by position, so their order must match the suite structs. IsEnabled,
// IsActive and IsSeparator share a signature, and a swap among them would still compile.
ADMListSuite4 const kList = {SetMenuID, GetMenuID, NumberOfEntries, IndexEntry, GetActiveEntry, GetItem};
ADMEntrySuite6 const kEntry = {GetIndex, GetID, GetList, GetTextW, GetTextLengthW, Enable, IsEnabled, Activate, IsActive, IsSeparator, SetTextW};

} // namespace

ADMListSuite4 const* CADMListSuite::List()
{
    return &kList;
}

ADMEntrySuite6 const* CADMListSuite::Entry()
{
    return &kEntry;
}

} // namespace Host
