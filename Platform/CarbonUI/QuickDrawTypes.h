#pragma once

// The screen geometry records of the window and event managers: coordinates are 16-bit, in pixels
// of the main screen, with the origin at its top-left corner and y growing downwards.

#include "Platform/Carbon/MacTypes.h"

#ifdef __cplusplus
extern "C"
{
#endif

    typedef struct Point
    {
        short v;
        short h;
    } Point;

    // Right and bottom are exclusive.
    typedef struct Rect
    {
        short top;
        short left;
        short bottom;
        short right;
    } Rect;

    // True when the pixel below and to the right of the point lies in the rectangle: right and
    // bottom are exclusive, and an empty rectangle holds no point.
    Boolean PtInRect(Point pt, Rect const* r);

#ifdef __cplusplus
}
#endif
