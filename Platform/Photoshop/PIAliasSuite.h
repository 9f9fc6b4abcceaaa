#pragma once

// The alias utility suite. An alias is an editor handle holding a zero-terminated UTF-8 path.

#include "Platform/Photoshop/PITypes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kPIAliasSuite "Photoshop Alias Utility Suite"
#define kPIAliasSuiteVersion 1

struct FSRef;

typedef struct PIAliasSuite1
{
    PIResult (*NewAliasFromPath)(char const* path, PIHandle* alias);
    // The folder must exist, the file need not; fileName is the address of a CFString.
    PIResult (*NewAliasFromFolderAndName)(struct FSRef const* folder, void const* fileName, PIHandle* alias);
} PIAliasSuite1;

#ifdef __cplusplus
}
#endif
