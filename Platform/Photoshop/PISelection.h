#pragma once

// The record the editor hands a selection plug-in for each call.

#include "Platform/Photoshop/PIFilter.h"

#ifdef __cplusplus
extern "C" {
#endif

enum
{
    kPISelectionSelectorAbout = 0,
    kPISelectionSelectorExecute = 1
};

typedef struct PISelectionParams
{
    int32_t serialNumber;
    PITestAbortProc abortProc;
    PIProgressProc progressProc;
    PIDescriptorParameters* descriptorParameters;
    // The target document: its selection channel among its channel chains.
    ReadImageDocumentDesc* documentInfo;
    SPBasicSuite* sSPBasic;
    // The plug-in being called.
    SPPlugin* plugInRef;
} PISelectionParams;

// A selection plug-in's entry: the result goes out through the last argument.
typedef void (*PISelectionEntry)(int16_t selector, PISelectionParams* params, int32_t* data, int16_t* result);

#ifdef __cplusplus
}
#endif
