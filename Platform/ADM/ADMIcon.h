#pragma once

// The icon suite: icons from a plug-in's resources.

#include "Platform/ADM/ADMTypes.h"
#include "Platform/Photoshop/ADMSuiteIds.h"

#ifdef __cplusplus
extern "C" {
#endif

struct ADMIconSuite1
{
    // Null when the plug-in has no icon iconID.
    ADMIconRef (*GetFromResource)(SPPlugin* plugin, char const* name, int32_t iconID, int32_t iconIndex);
    void (*Destroy)(ADMIconRef icon);
    int32_t (*GetWidth)(ADMIconRef icon);
    int32_t (*GetHeight)(ADMIconRef icon);
};

#ifdef __cplusplus
}
#endif
