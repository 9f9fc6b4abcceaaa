/*
 * Declares the C function table through which a plug-in builds and reads an action list. Make
 * hands out the list that the other calls take as their first argument. The Put calls carry no
 * index, so a caller cannot choose a position, while the Get calls take one and can read in random
 * order. A reader that does not know the contents asks GetCount and GetType first, because each
 * value type has its own Get call.
 */
#pragma once

// The action list suite: an ordered list of typed values, from index 0. Same ownership rules as the
// descriptor suite. Results are 16-bit editor codes.

#include "Platform/Photoshop/PITypes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kPIActionListSuite "df135116-c769-11d0-8079-00c04fd7ec47"
#define kPIActionListSuiteVersion 1

// Callers reach a procedure by its offset, so moving, inserting or removing a member breaks
// plug-ins already built against this table.
typedef struct PIActionListSuite1
{
    PIResult (*Make)(_ALst** list);
    PIResult (*Free)(_ALst* list);
    // With a count of 3 the valid indices are 0, 1 and 2.
    PIResult (*GetCount)(_ALst* list, uint32_t* count);
    PIResult (*GetType)(_ALst* list, uint32_t index, PIFourCC* type);

    PIResult (*PutInteger)(_ALst* list, int32_t value);
    PIResult (*PutFloat)(_ALst* list, double value);
    PIResult (*PutUnitFloat)(_ALst* list, PIFourCC unit, double value);
    PIResult (*PutBoolean)(_ALst* list, PIBoolean value);
    PIResult (*PutString)(_ALst* list, char const* value);
    PIResult (*PutEnumerated)(_ALst* list, PIFourCC type, PIFourCC value);
    PIResult (*PutClass)(_ALst* list, PIFourCC cls);
    PIResult (*PutObject)(_ALst* list, PIFourCC cls, _ADsc* value);
    PIResult (*PutList)(_ALst* list, _ALst* value);
    PIResult (*PutReference)(_ALst* list, _ARef* value);
    PIResult (*PutAlias)(_ALst* list, PIHandle value);

    PIResult (*GetInteger)(_ALst* list, uint32_t index, int32_t* value);
    PIResult (*GetFloat)(_ALst* list, uint32_t index, double* value);
    PIResult (*GetUnitFloat)(_ALst* list, uint32_t index, PIFourCC* unit, double* value);
    PIResult (*GetBoolean)(_ALst* list, uint32_t index, PIBoolean* value);
    PIResult (*GetStringLength)(_ALst* list, uint32_t index, uint32_t* length);
    PIResult (*GetString)(_ALst* list, uint32_t index, char* buffer, uint32_t size);
    PIResult (*GetEnumerated)(_ALst* list, uint32_t index, PIFourCC* type, PIFourCC* value);
    PIResult (*GetClass)(_ALst* list, uint32_t index, PIFourCC* cls);
    PIResult (*GetObject)(_ALst* list, uint32_t index, PIFourCC* cls, _ADsc** value);
    PIResult (*GetList)(_ALst* list, uint32_t index, _ALst** value);
    PIResult (*GetReference)(_ALst* list, uint32_t index, _ARef** value);
    PIResult (*GetAlias)(_ALst* list, uint32_t index, PIHandle* value);
} PIActionListSuite1;

#ifdef __cplusplus
}
#endif
