#pragma once

// The SP basic suite: the door through which a plug-in acquires every other suite by name and version.

#include "Platform/Photoshop/PITypes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kSPBasicSuite "SP Basic Suite"
#define kSPBasicSuiteVersion 4

typedef struct SPBasicSuite
{
    // Gives the suite table of that exact name and version; 'S!Fd' when the editor has none.
    PIResult (*AcquireSuite)(char const* name, int32_t version, void const** suite);
    PIResult (*ReleaseSuite)(char const* name, int32_t version);
    PIBoolean (*IsEqual)(char const* a, char const* b);
    PIResult (*AllocateBlock)(size_t size, void** block);
    PIResult (*FreeBlock)(void* block);
    PIResult (*ReallocateBlock)(void* block, size_t newSize, void** newBlock);
} SPBasicSuite;

#ifdef __cplusplus
}
#endif
