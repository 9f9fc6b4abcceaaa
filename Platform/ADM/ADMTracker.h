#pragma once

// The tracker suite: the mouse or key action a track procedure is told of.

#include "Platform/ADM/ADMTypes.h"
#include "Platform/Photoshop/ADMSuiteIds.h"

#ifdef __cplusplus
extern "C" {
#endif

struct ADMTrackerSuite1
{
    ADMBoolean (*TestAction)(ADMTrackerRef tracker, ADMAction action);
    ADMAction (*GetAction)(ADMTrackerRef tracker);
    // The point of the action in the tracked object's own coordinates.
    void (*GetPoint)(ADMTrackerRef tracker, ADMPoint* point);
    // The mouse location now, in screen coordinates; the tracker may be null.
    void (*GetMouseLocation)(ADMTrackerRef tracker, ADMPoint* screenPoint);
    uint32_t (*GetModifiers)(ADMTrackerRef tracker);
    void (*Abort)(ADMTrackerRef tracker);
};

#ifdef __cplusplus
}
#endif
