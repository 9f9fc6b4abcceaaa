#pragma once

// Internet Config: opening a web page in the user's browser. Only http and https URLs are opened,
// through the launcher (Platform/Carbon/ILauncher.h), never through a shell.

#include "Platform/Carbon/MacTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct OpaqueICInstance* ICInstance;

enum
{
    icInternalErr = -669,
    icNoURLErr = -673
};

OSStatus ICStart(ICInstance* inst, OSType signature);
OSStatus ICStop(ICInstance inst);
// Opens the URL text data[*selStart, *selEnd) (the whole text when either is null). A text that
// is not an http or https URL gives icNoURLErr; a launcher that fails gives icInternalErr.
OSStatus ICLaunchURL(ICInstance inst, ConstStr255Param hint, void const* data, long length, long* selStart,
                     long* selEnd);

#ifdef __cplusplus
}
#endif
