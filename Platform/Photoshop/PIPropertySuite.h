#pragma once

// The property suite: simple properties of the editor, such as whether an action is playing
// (signature '8BIM', key 'plip').

#include "Platform/Photoshop/PITypes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kPIPropertySuite "Photoshop Property Suite for Plug-ins"
#define kPIPropertySuiteVersion 1

enum
{
    kPIPropertySignature = '8BIM',
    kPIPropertyPlayInProgress = 'plip'
};

typedef struct PIPropertySuite1
{
    // complexProperty may be null when the property is simple.
    PIResult (*GetProperty)(PIFourCC signature, PIFourCC key, int32_t index, intptr_t* simpleProperty, PIHandle* complexProperty);
    PIResult (*SetProperty)(PIFourCC signature, PIFourCC key, int32_t index, intptr_t simpleProperty, PIHandle complexProperty);
} PIPropertySuite1;

#ifdef __cplusplus
}
#endif
