#pragma once

// The action reference suite: a path naming one object of the editor. A reference is built
// innermost part first: the first part put is the one the Get calls read (a property part before the
// part naming its object); the later parts are its containers, reached with GetContainer.
// Results are 16-bit editor codes.

#include "Platform/Photoshop/PITypes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kPIActionReferenceSuite "df135117-c769-11d0-8079-00c04fd7ec47"
#define kPIActionReferenceSuiteVersion 2

typedef struct PIActionReferenceSuite2
{
    PIResult (*Make)(_ARef** reference);
    PIResult (*Free)(_ARef* reference);

    PIResult (*PutClass)(_ARef* reference, PIFourCC cls);
    PIResult (*PutEnumerated)(_ARef* reference, PIFourCC cls, PIFourCC type, PIFourCC value);
    PIResult (*PutIdentifier)(_ARef* reference, PIFourCC cls, uint32_t identifier);
    PIResult (*PutIndex)(_ARef* reference, PIFourCC cls, uint32_t index);
    PIResult (*PutOffset)(_ARef* reference, PIFourCC cls, int32_t offset);
    PIResult (*PutProperty)(_ARef* reference, PIFourCC cls, PIFourCC key);
    // 8-bit name, kept as given.
    PIResult (*PutName)(_ARef* reference, PIFourCC cls, char const* name);

    PIResult (*GetForm)(_ARef* reference, PIFourCC* form);
    PIResult (*GetDesiredClass)(_ARef* reference, PIFourCC* cls);
    PIResult (*GetEnumerated)(_ARef* reference, PIFourCC* type, PIFourCC* value);
    PIResult (*GetIdentifier)(_ARef* reference, uint32_t* identifier);
    PIResult (*GetIndex)(_ARef* reference, uint32_t* index);
    PIResult (*GetOffset)(_ARef* reference, int32_t* offset);
    PIResult (*GetProperty)(_ARef* reference, PIFourCC* key);
    // Length of the name in bytes, without a terminating zero.
    PIResult (*GetNameLength)(_ARef* reference, uint32_t* length);
    // Copies min(length, size) bytes; a terminating zero follows only when there is room for it.
    PIResult (*GetName)(_ARef* reference, char* buffer, uint32_t size);
    // A new reference of the parts after the first; null when there are none.
    PIResult (*GetContainer)(_ARef* reference, _ARef** container);
} PIActionReferenceSuite2;

#ifdef __cplusplus
}
#endif
