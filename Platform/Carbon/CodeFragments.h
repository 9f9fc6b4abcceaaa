#pragma once

// Code Fragment Manager over dlopen/dlsym. Only libraries inside the installation folder (the
// folder that holds the product's bundle) are loaded; anything else is refused with
// cfragNoLibraryErr, whatever path a caller was given.

#include "Platform/Carbon/Files.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct OpaqueCFragConnectionID* CFragConnectionID;
typedef UInt32 CFragLoadOptions;
typedef UInt8 CFragSymbolClass;

enum
{
    kReferenceCFrag = 1,
    kFindCFrag = 2,
    kPrivateCFragCopy = 5
};

enum
{
    kCodeCFragSymbol = 0,
    kDataCFragSymbol = 1
};

enum
{
    cfragConnectionIDErr = -2801,
    cfragNoSymbolErr = -2802,
    cfragNoLibraryErr = -2804,
    cfragFragmentFormatErr = -2806
};

// offset and length must be 0 (the whole file); fragName is not used. On failure errMessage (may
// be null) receives the loader's reason as a length-prefixed text.
OSErr GetDiskFragment(FSSpec const* file, UInt32 offset, UInt32 length, ConstStr63Param fragName,
                      CFragLoadOptions options, CFragConnectionID* connID, Ptr* mainAddr, Str255 errMessage);
OSErr FindSymbol(CFragConnectionID connID, ConstStr255Param symName, Ptr* symAddr, CFragSymbolClass* symClass);
OSErr CloseConnection(CFragConnectionID* connID);

// Tests and the stand-in editor: the folder code may be loaded from (null returns to the folder
// that holds the product's bundle).
void CarbonSetInstallationFolder(char const* folder);

#ifdef __cplusplus
}
#endif
