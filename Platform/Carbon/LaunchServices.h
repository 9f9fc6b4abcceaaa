#pragma once

// Launch Services: opening documents, in a given application or in the default one, through the
// launcher (Platform/Carbon/ILauncher.h): the application is started with the documents as its
// argument list, never through a shell.

#include "Platform/Carbon/Files.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef OptionBits LSLaunchFlags;
enum
{
    kLSLaunchDefaults = 0x00000001
};

enum
{
    kLSUnknownErr = -10810,
    kLSApplicationNotFoundErr = -10814
};

typedef struct LSLaunchFSRefSpec
{
    FSRef const* appRef;  // null: each document opens in its default application
    ItemCount numDocs;
    FSRef const* itemRefs;
    void const* passThruParams;
    LSLaunchFlags launchFlags;
    void* asyncRefCon;
} LSLaunchFSRefSpec;

// The application must be an executable file. outLaunchedRef (may be null) receives it.
OSStatus LSOpenFromRefSpec(LSLaunchFSRefSpec const* inLaunchSpec, FSRef* outLaunchedRef);

#ifdef __cplusplus
}
#endif
