#pragma once

// The buffer suite: plain work memory.

#include "Platform/Photoshop/PITypes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kPIBufferSuite "Photoshop Buffer Suite for Plug-ins"
#define kPIBufferSuiteVersion 1

typedef struct PIBufferSuite1
{
    // Gives a buffer of *size bytes when it can, else of at least minimumSize bytes (written back to
    // *size), else null. A null size asks for exactly minimumSize.
    char* (*New)(uint32_t* size, uint32_t minimumSize);
    // Frees the buffer and sets the caller's pointer to null.
    void (*Dispose)(char** buffer);
    uint32_t (*GetSize)(char* buffer);
    uint32_t (*GetSpace)(void);
} PIBufferSuite1;

#ifdef __cplusplus
}
#endif
