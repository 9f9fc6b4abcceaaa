#pragma once

// The channel ports suite: reading and writing the pixels of a document's channel planes, and the
// records its calls take.

#include "Platform/Photoshop/PITypes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kPIChannelPortsSuite "Photoshop ChannelPorts Suite for Plug-ins"
#define kPIChannelPortsSuiteVersion 3

// A rectangle of pixels; bottom and right are exclusive.
typedef struct VRect
{
    int32_t top;
    int32_t left;
    int32_t bottom;
    int32_t right;
} VRect;

// Where pixels are in memory: rowBits and colBits step between rows and columns, bitOffset gives the
// first pixel, depth is 1, 8 or 16 bits.
typedef struct PixelMemoryDesc
{
    void* data;
    int32_t rowBits;
    int32_t colBits;
    int32_t bitOffset;
    int32_t depth;
} PixelMemoryDesc;

typedef struct PSScaling
{
    VRect sourceRect;
    VRect destinationRect;
} PSScaling;

typedef struct PIChannelPortsSuite3
{
    PIResult (*CanRead)(PIChannelPort port, PIBoolean* canRead);
    PIResult (*CanWrite)(PIChannelPort port, PIBoolean* canWrite);
    PIResult (*ReadPixelsFromLevel)(PIChannelPort port, int32_t level, VRect* rect, PixelMemoryDesc const* destination);
    PIResult (*WritePixelsToBaseLevel)(PIChannelPort port, VRect* rect, PixelMemoryDesc const* source);
    PIResult (*ReadScaledPixels)(PIChannelPort port, VRect* rect, PSScaling const* scaling, PixelMemoryDesc const* destination);
} PIChannelPortsSuite3;

#ifdef __cplusplus
}
#endif
