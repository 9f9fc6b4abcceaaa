#pragma once

// The handle suite: the editor's movable memory blocks.

#include "Platform/Photoshop/PITypes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kPIHandleSuite "Photoshop Handle Suite for Plug-ins"
#define kPIHandleSuiteVersion 2

typedef struct PIHandleSuite2
{
    // A new zero-filled block of size bytes, or null.
    PIHandle (*New)(int32_t size);
    void (*Dispose)(PIHandle handle);
    // Locking gives the block's address; the block never moves in this editor.
    void (*SetLock)(PIHandle handle, PIBoolean lock, char** address, PIBoolean* oldLock);
    int32_t (*GetSize)(PIHandle handle);
    // Keeps the first bytes; new bytes are zero.
    PIResult (*SetSize)(PIHandle handle, int32_t size);
} PIHandleSuite2;

#ifdef __cplusplus
}
#endif
