#pragma once

// The Unicode string suite. A string is counted: Make gives one reference, AddRef adds one, Release
// takes one away and frees the string with the last. Results are whole 32-bit codes.

#include "Platform/Photoshop/PITypes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kPIZStringSuite "AS ZString Suite"
#define kPIZStringSuiteVersion 1

typedef struct PIZStringSuite1
{
    // length in UTF-16 units; the text need not be zero-terminated.
    PIResult (*MakeFromUnicode)(PIUnicodeUnit const* text, size_t length, PIZString* string);
    // length in bytes of 8-bit text, read as UTF-8 (bytes that are not UTF-8 as ISO 8859-1).
    PIResult (*MakeFromCString)(char const* text, size_t length, PIZString* string);
    PIResult (*AddRef)(PIZString string);
    PIResult (*Release)(PIZString string);
    // Units AsUnicodeCString needs: the text's UTF-16 units plus one for the terminating zero.
    PIResult (*LengthAsUnicodeCString)(PIZString string, uint32_t* units);
    // Copies the text and a terminating zero into at most size units. With checkSize set, a buffer
    // too small is refused; without it the text is cut.
    PIResult (*AsUnicodeCString)(PIZString string, PIUnicodeUnit* buffer, uint32_t size, PIBoolean checkSize);
} PIZStringSuite1;

#ifdef __cplusplus
}
#endif
