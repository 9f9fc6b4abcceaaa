#pragma once

// The UI hooks suite: the editor's cursor.

#include "Platform/Photoshop/PITypes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kPIUIHooksSuite "Photoshop UIHooks Suite for Plug-ins"
#define kPIUIHooksSuiteVersion 2

typedef struct PIUIHooksSuite2
{
    // By name, such as "Photoshop Cursor Arrow".
    PIResult (*SetCursor)(char const* name);
} PIUIHooksSuite2;

#ifdef __cplusplus
}
#endif
