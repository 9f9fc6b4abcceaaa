#pragma once

// The host suite: facts about the editor the dialog manager runs in.

#include "Platform/ADM/ADMTypes.h"
#include "Platform/Photoshop/ADMSuiteIds.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kADMLocaleBufferSize 35

struct ADMHostSuite6
{
    // The interface locale, such as "en_US": at most maxLength - 1 bytes and a terminating zero.
    ADMErr (*GetADMLocale)(char* locale, int32_t maxLength);
};

#ifdef __cplusplus
}
#endif
