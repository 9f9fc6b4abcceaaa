#pragma once

// QuickDraw's cursor call. The stand-in's windows are Qt's, so the cursor shown over them is Qt's
// override cursor, or the arrow when none is set.

#include "Platform/CarbonUI/QuickDrawTypes.h"

#ifdef __cplusplus
extern "C"
{
#endif

    // Shows the standard arrow: every override cursor set over the application is taken down.
    // Without a Qt GUI application there is no cursor to reset.
    void InitCursor(void);

#ifdef __cplusplus
}
#endif
