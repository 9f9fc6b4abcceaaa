#pragma once

#include "Platform/Carbon/MacTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

// Ticks of 1/60 second since the system started; wraps around at 2^32.
UInt32 TickCount(void);

// Tests: freeze the tick count at a value, move it on, or return to the system clock.
void CarbonSetTickCount(UInt32 ticks);
void CarbonAdvanceTickCount(UInt32 ticks);
void CarbonUseSystemTickCount(void);

#ifdef __cplusplus
}
#endif
