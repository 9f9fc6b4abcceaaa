#pragma once

// Result codes the editor produces and the plug-ins give a meaning to.

#include "Platform/Photoshop/PITypes.h"

#ifdef __cplusplus
extern "C" {
#endif

enum
{
    kPINoError = 0,

    // Editor codes of the action suites (16-bit, sign-extended).
    kPIUserCanceled = -128,
    kPIMemoryFull = -108,
    kPINilHandle = -109,
    kPIMemoryFullExtended = -148,
    kPIParameterMissing = -1715,   // a key or argument that is not there
    kPIWrongType = -1700,          // the value under a key is not of the type asked for
    kPIEventNotAvailable = -25920, // no executor for the played event
    kPIReferenceNotFound = -25922, // the reference names no object
    kPIInvalidEventParameters = -25923,
    kPIServiceNotProvided = -30900, // a call this editor does not carry out
    kPIPropertyNotFound = -30901,

    // Whole 32-bit codes of the SP layer.
    kSPBadParameterError = 'Parm',
    kSPSuiteNotFoundError = 'S!Fd',
    kSPUnimplementedError = '!IMP',
    kSPUserCanceledError = 'stop',
    kSPOutOfMemoryError = -108
};

#ifdef __cplusplus
}
#endif
