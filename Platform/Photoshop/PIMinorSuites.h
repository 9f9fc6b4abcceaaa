#pragma once

// Suites the product acquires but never calls; each has one slot that reports '!IMP'.

#include "Platform/Photoshop/PITypes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kPIPatternsSuite "Photoshop Patterns Suite for Plug-ins"
#define kPIPatternsSuiteVersion 1
#define kPIGetPathSuite "Photoshop GetPath Suite for Plug-ins"
#define kPIGetPathSuiteVersion 1

typedef struct PIPatternsSuite1
{
    PIResult (*NotProvided)(void);
} PIPatternsSuite1;

typedef struct PIGetPathSuite1
{
    PIResult (*NotProvided)(void);
} PIGetPathSuite1;

#ifdef __cplusplus
}
#endif
