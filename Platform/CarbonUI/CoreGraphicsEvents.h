#pragma once

// Posting mouse events to the window server. The stand-in records what is posted (see
// CarbonUI::CMouseEventLog); nothing reaches a real screen.

#include <stdint.h>

#ifdef __cplusplus
extern "C"
{
#endif

    typedef double CGFloat;
    typedef struct CGPoint
    {
        CGFloat x;
        CGFloat y;
    } CGPoint;
    typedef int32_t CGError;
    typedef uint32_t CGButtonCount;
    typedef uint32_t boolean_t;

    enum
    {
        kCGErrorSuccess = 0,
        kCGErrorIllegalArgument = 1001
    };

    // After buttonCount come the states of buttons 2 to buttonCount, as boolean_t (at most 32 buttons).
    CGError CGPostMouseEvent(CGPoint mouseCursorPosition, boolean_t updateMouseCursorPosition,
                             CGButtonCount buttonCount, boolean_t mouseButtonDown, ...);

#ifdef __cplusplus
}
#endif
