#pragma once

// The basic suite: tool tips as a whole and the warning sound.

#include "Platform/ADM/ADMTypes.h"
#include "Platform/Photoshop/ADMSuiteIds.h"

#ifdef __cplusplus
extern "C" {
#endif

struct ADMBasicSuite8
{
    void (*Beep)(void);
    ADMBoolean (*AreToolTipsEnabled)(void);
    void (*EnableToolTips)(ADMBoolean enable);
};

#ifdef __cplusplus
}
#endif
