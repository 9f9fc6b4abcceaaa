/*
 * Declares a table of two calls that convert colours in place: the one array is both input and
 * output.
 */
#pragma once

// The colour space suite: conversions of arrays of four-component colours.

#include "Platform/Photoshop/PITypes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kPIColorSpaceSuite "Photoshop ColorSpace Suite for Plug-ins"
#define kPIColorSpaceSuiteVersion 1

enum
{
    kPIColorSpaceRGB = 0,
    kPIColorSpaceCMYK = 2,
    kPIColorSpaceLab = 3,
    kPIColorSpaceGray = 4
};

typedef struct PIColorSpaceSuite1
{
    // A colour takes four elements in every space, grey included. The signed 16-bit count limits
    // one call to 32767 colours.
    PIResult (*Convert8)(int32_t sourceSpace, int32_t destinationSpace, uint8_t (*colors)[4], int16_t count);
    PIResult (*Convert16)(int32_t sourceSpace, int32_t destinationSpace, uint16_t (*colors)[4], int16_t count);
} PIColorSpaceSuite1;

#ifdef __cplusplus
}
#endif
