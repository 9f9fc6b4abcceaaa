#pragma once

// The entry suite: one entry of a list or menu.

#include "Platform/ADM/ADMTypes.h"
#include "Platform/Photoshop/ADMSuiteIds.h"

#ifdef __cplusplus
extern "C" {
#endif

struct ADMEntrySuite6
{
    int32_t (*GetIndex)(ADMEntryRef entry);
    int32_t (*GetID)(ADMEntryRef entry);
    ADMListRef (*GetList)(ADMEntryRef entry);
    // Copies at most maxLength units and a terminating zero when there is room for it.
    void (*GetTextW)(ADMEntryRef entry, ADMUnicode* text, int32_t maxLength);
    int32_t (*GetTextLengthW)(ADMEntryRef entry);
    void (*Enable)(ADMEntryRef entry, ADMBoolean enable);
    ADMBoolean (*IsEnabled)(ADMEntryRef entry);
    void (*Activate)(ADMEntryRef entry, ADMBoolean active);
    ADMBoolean (*IsActive)(ADMEntryRef entry);
    ADMBoolean (*IsSeparator)(ADMEntryRef entry);
    // A null text empties the entry.
    void (*SetTextW)(ADMEntryRef entry, ADMUnicode const* text);
};

#ifdef __cplusplus
}
#endif
