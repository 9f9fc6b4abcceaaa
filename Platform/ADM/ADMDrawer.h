#pragma once

// The drawer suite: what an item or dialog draw procedure draws with. Coordinates are the drawn
// object's own (top left 0, 0).

#include "Platform/ADM/ADMTypes.h"
#include "Platform/Photoshop/ADMSuiteIds.h"

#ifdef __cplusplus
extern "C" {
#endif

struct ADMDrawerSuite5
{
    void (*Clear)(ADMDrawerRef drawer);
    void (*GetBoundsRect)(ADMDrawerRef drawer, ADMRect* bounds);
    int32_t (*GetTextWidthW)(ADMDrawerRef drawer, ADMUnicode const* text);
    // The vertical offset that centres text of this width in the drawer.
    int32_t (*GetTextVerticalOffsetW)(ADMDrawerRef drawer, int32_t width, ADMUnicode const* text);
    void (*DrawTextW)(ADMDrawerRef drawer, ADMUnicode const* text, ADMPoint const* point);
    void (*SetADMColor)(ADMDrawerRef drawer, ADMColor color);
    ADMColor (*GetADMColor)(ADMDrawerRef drawer);
    void (*SetDrawMode)(ADMDrawerRef drawer, ADMDrawMode mode);
    ADMDrawMode (*GetDrawMode)(ADMDrawerRef drawer);
    void (*DrawLine)(ADMDrawerRef drawer, ADMPoint const* start, ADMPoint const* end);
    void (*DrawRect)(ADMDrawerRef drawer, ADMRect const* rect);
    void (*FillRect)(ADMDrawerRef drawer, ADMRect const* rect);
};

#ifdef __cplusplus
}
#endif
