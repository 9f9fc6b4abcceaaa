#pragma once

// Basic types and result codes of the system layer the product was written against. Linux stands
// in: files are POSIX paths, handles live in process memory. Every result is 0 on success and a
// negative code otherwise.

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef unsigned char Boolean;
typedef uint8_t UInt8;
typedef int8_t SInt8;
typedef uint16_t UInt16;
typedef int16_t SInt16;
typedef uint32_t UInt32;
typedef int32_t SInt32;
typedef uint64_t UInt64;
typedef int64_t SInt64;
typedef uint16_t UniChar;
typedef unsigned long UniCharCount;
typedef unsigned long ItemCount;
typedef uint32_t OptionBits;

typedef int16_t OSErr;
typedef int32_t OSStatus;
// A four-character code with the first character in the most significant byte.
typedef uint32_t FourCharCode;
typedef FourCharCode OSType;
typedef FourCharCode ResType;
typedef int16_t ScriptCode;

typedef char* Ptr;
typedef Ptr* Handle;
typedef long Size;

// Length-prefixed texts: a length byte, then at most 255 (or 63) bytes.
typedef unsigned char Str255[256];
typedef unsigned char Str63[64];
typedef unsigned char* StringPtr;
typedef unsigned char const* ConstStringPtr;
typedef unsigned char const* ConstStr255Param;
typedef unsigned char const* ConstStr63Param;

#define kCarbonPathMax 1024

// The code of an unknown type or creator: four question marks.
enum
{
    kUnknownType = 0x3F3F3F3F
};

enum
{
    noErr = 0,
    kCarbonGenericError = -1,
    dirFulErr = -33,
    ioErr = -36,
    bdNamErr = -37,
    fnOpnErr = -38,
    fnfErr = -43,
    dupFNErr = -48,
    paramErr = -50,
    permErr = -54,
    wrPermErr = -61,
    memFullErr = -108,
    nilHandleErr = -109,
    memWZErr = -111,
    dirNFErr = -120,
    userCanceledErr = -128
};

#ifdef __cplusplus
}
#endif
