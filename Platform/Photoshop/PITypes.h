#pragma once

// Basic types of the editor's plug-in interface. Everything that crosses between the editor and a
// plug-in is a C type of fixed width: results and integers are 32-bit, identifiers are four-character
// codes held in 32 bits with the first character in the most significant byte ('abcd' == 0x61626364).

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Result of every suite function: 0 is success. The action suites answer with 16-bit editor codes
// (sign-extended into the 32 bits); the SP layer and the string suite answer with whole 32-bit codes.
typedef int32_t PIResult;

// A four-character code: class, key, event, type, enumeration, unit or reference form.
typedef uint32_t PIFourCC;

typedef uint8_t PIBoolean;

// One UTF-16 code unit.
typedef uint16_t PIUnicodeUnit;

// A memory handle of the editor: a pointer to the pointer to the block. Aliases and flattened
// descriptors travel as handles.
typedef char** PIHandle;

// Opaque objects of the editor. Each is made and freed only through its own suite.
typedef struct _ADsc _ADsc;      // action descriptor
typedef struct _ARef _ARef;      // action reference
typedef struct _ALst _ALst;      // action list
typedef struct _PIZStr _PIZStr;  // Unicode string of the string suite
typedef _PIZStr* PIZString;
typedef struct SPPlugin SPPlugin;                 // one plug-in known to the editor
typedef struct SPPluginList SPPluginList;         // the editor's list of plug-ins
typedef struct SPPluginListIterator SPPluginListIterator;
typedef struct PIChannelPortRecord* PIChannelPort; // one channel plane of a document

// Writes the four characters of a code and a terminating zero into text (at least 5 bytes). Bytes
// outside printable ASCII are written as '.'.
void PIFormatFourCC(PIFourCC code, char* text);

#ifdef __cplusplus
}
#endif
