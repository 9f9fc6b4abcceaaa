#pragma once

// The descriptor registry suite: descriptors kept by the editor under string keys, optionally across
// restarts. Results are 16-bit editor codes.

#include "Platform/Photoshop/PITypes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kPIDescriptorRegistrySuite "61e608b0-40fd-11d1-8da3-00c04fd5f7ee"
#define kPIDescriptorRegistrySuiteVersion 1

typedef struct PIDescriptorRegistrySuite1
{
    // Keeps a copy of the descriptor, replacing what the key held.
    PIResult (*Register)(char const* key, _ADsc* descriptor, PIBoolean persistent);
    PIResult (*Erase)(char const* key);
    // A copy the caller frees, or null when the key holds nothing.
    PIResult (*Get)(char const* key, _ADsc** descriptor);
} PIDescriptorRegistrySuite1;

#ifdef __cplusplus
}
#endif
