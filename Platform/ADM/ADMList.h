#pragma once

// The list suite: the entries of a list or menu item.

#include "Platform/ADM/ADMTypes.h"
#include "Platform/Photoshop/ADMSuiteIds.h"

#ifdef __cplusplus
extern "C" {
#endif

struct ADMListSuite4
{
    // Replaces the entries by those of the plug-in's menu resource menuID (named `name`); an error
    // when the plug-in has no such menu.
    ADMErr (*SetMenuID)(ADMListRef list, SPPlugin* plugin, int32_t menuID, char const* name);
    int32_t (*GetMenuID)(ADMListRef list);
    int32_t (*NumberOfEntries)(ADMListRef list);
    // Null when index is outside 0 .. NumberOfEntries() - 1.
    ADMEntryRef (*IndexEntry)(ADMListRef list, int32_t index);
    // The chosen (active) entry, or null.
    ADMEntryRef (*GetActiveEntry)(ADMListRef list);
    ADMItemRef (*GetItem)(ADMListRef list);
};

#ifdef __cplusplus
}
#endif
