#pragma once

// Process Manager: the current process and the bundle of its application.

#include "Platform/Carbon/Files.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ProcessSerialNumber
{
    UInt32 highLongOfPSN;
    UInt32 lowLongOfPSN;
} ProcessSerialNumber;

enum
{
    kNoProcess = 0,
    kCurrentProcess = 2,
    procNotFound = -600
};

OSErr GetCurrentProcess(ProcessSerialNumber* psn);
// The folder of the process's application bundle (its Contents/Info.plist describes the
// application). procNotFound for another process or when the application has set none.
OSStatus GetProcessBundleLocation(ProcessSerialNumber const* psn, FSRef* location);

// The stand-in editor: the folder it lays out as its application bundle (null: none).
void CarbonSetProcessBundleLocation(char const* folder);

#ifdef __cplusplus
}
#endif
