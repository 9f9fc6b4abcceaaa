#pragma once

// The action descriptor suite: a set of typed values under four-character keys. Everything a Get
// hands out (descriptor, list, reference, alias, string) is a new object owned by the caller; a Put
// copies what it is given, which stays the caller's. Results are 16-bit editor codes.

#include "Platform/Photoshop/PITypes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kPIActionDescriptorSuite "df135115-c769-11d0-8079-00c04fd7ec47"
#define kPIActionDescriptorSuiteVersion 2

typedef struct PIActionDescriptorSuite2
{
    PIResult (*Make)(_ADsc** descriptor);
    PIResult (*Free)(_ADsc* descriptor);
    // Rebuilds a descriptor from a flattened handle made by AsHandle; the handle stays the caller's.
    PIResult (*HandleToDescriptor)(PIHandle flattened, _ADsc** descriptor);
    PIResult (*AsHandle)(_ADsc* descriptor, PIHandle* flattened);

    PIResult (*HasKey)(_ADsc* descriptor, PIFourCC key, PIBoolean* hasKey);
    PIResult (*GetCount)(_ADsc* descriptor, uint32_t* count);
    // Keys in the order they were first put, from index 0.
    PIResult (*GetKey)(_ADsc* descriptor, uint32_t index, PIFourCC* key);
    PIResult (*GetType)(_ADsc* descriptor, PIFourCC key, PIFourCC* type);
    PIResult (*Erase)(_ADsc* descriptor, PIFourCC key);
    PIResult (*Clear)(_ADsc* descriptor);

    PIResult (*PutInteger)(_ADsc* descriptor, PIFourCC key, int32_t value);
    PIResult (*PutFloat)(_ADsc* descriptor, PIFourCC key, double value);
    PIResult (*PutUnitFloat)(_ADsc* descriptor, PIFourCC key, PIFourCC unit, double value);
    PIResult (*PutBoolean)(_ADsc* descriptor, PIFourCC key, PIBoolean value);
    // 8-bit text, read as UTF-8.
    PIResult (*PutString)(_ADsc* descriptor, PIFourCC key, char const* value);
    PIResult (*PutZString)(_ADsc* descriptor, PIFourCC key, PIZString value);
    PIResult (*PutEnumerated)(_ADsc* descriptor, PIFourCC key, PIFourCC type, PIFourCC value);
    PIResult (*PutClass)(_ADsc* descriptor, PIFourCC key, PIFourCC cls);
    PIResult (*PutGlobalClass)(_ADsc* descriptor, PIFourCC key, PIFourCC cls);
    PIResult (*PutObject)(_ADsc* descriptor, PIFourCC key, PIFourCC cls, _ADsc* value);
    PIResult (*PutGlobalObject)(_ADsc* descriptor, PIFourCC key, PIFourCC cls, _ADsc* value);
    PIResult (*PutList)(_ADsc* descriptor, PIFourCC key, _ALst* value);
    PIResult (*PutReference)(_ADsc* descriptor, PIFourCC key, _ARef* value);
    PIResult (*PutAlias)(_ADsc* descriptor, PIFourCC key, PIHandle value);
    PIResult (*PutPath)(_ADsc* descriptor, PIFourCC key, PIHandle value);

    PIResult (*GetInteger)(_ADsc* descriptor, PIFourCC key, int32_t* value);
    PIResult (*GetFloat)(_ADsc* descriptor, PIFourCC key, double* value);
    PIResult (*GetUnitFloat)(_ADsc* descriptor, PIFourCC key, PIFourCC* unit, double* value);
    PIResult (*GetBoolean)(_ADsc* descriptor, PIFourCC key, PIBoolean* value);
    // Length in bytes of the text's UTF-8 form, without a terminating zero.
    PIResult (*GetStringLength)(_ADsc* descriptor, PIFourCC key, uint32_t* length);
    // Copies at most size - 1 bytes and a terminating zero; a size of 0 is refused.
    PIResult (*GetString)(_ADsc* descriptor, PIFourCC key, char* buffer, uint32_t size);
    // A new string, released by the caller.
    PIResult (*GetZString)(_ADsc* descriptor, PIFourCC key, PIZString* value);
    PIResult (*GetEnumerated)(_ADsc* descriptor, PIFourCC key, PIFourCC* type, PIFourCC* value);
    // Answers for keys of both class types.
    PIResult (*GetClass)(_ADsc* descriptor, PIFourCC key, PIFourCC* cls);
    PIResult (*GetGlobalClass)(_ADsc* descriptor, PIFourCC key, PIFourCC* cls);
    // Answers for 'Objc' keys only.
    PIResult (*GetObject)(_ADsc* descriptor, PIFourCC key, PIFourCC* cls, _ADsc** value);
    // Answers for keys of both object types.
    PIResult (*GetGlobalObject)(_ADsc* descriptor, PIFourCC key, PIFourCC* cls, _ADsc** value);
    PIResult (*GetList)(_ADsc* descriptor, PIFourCC key, _ALst** value);
    PIResult (*GetReference)(_ADsc* descriptor, PIFourCC key, _ARef** value);
    // Answers for 'alis' and 'Pth ' keys: a new handle holding the UTF-8 path.
    PIResult (*GetAlias)(_ADsc* descriptor, PIFourCC key, PIHandle* value);
} PIActionDescriptorSuite2;

#ifdef __cplusplus
}
#endif
