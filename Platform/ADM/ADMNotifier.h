#pragma once

// The notifier suite: what a notify procedure is told.

#include "Platform/ADM/ADMTypes.h"
#include "Platform/Photoshop/ADMSuiteIds.h"

#ifdef __cplusplus
extern "C" {
#endif

struct ADMNotifierSuite1
{
    // Whole-string comparison of the notifier's type with `type`.
    ADMBoolean (*IsNotifierType)(ADMNotifierRef notifier, char const* type);
    // Copies at most maxLength - 1 bytes and a terminating zero.
    void (*GetNotifierType)(ADMNotifierRef notifier, char* type, int32_t maxLength);
    ADMItemRef (*GetItem)(ADMNotifierRef notifier);
    ADMDialogRef (*GetDialog)(ADMNotifierRef notifier);
};

#ifdef __cplusplus
}
#endif
