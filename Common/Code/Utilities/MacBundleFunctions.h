#pragma once

// Bundle paths and code loading over Platform/Carbon. Results are the system's status: 0 on success.

#include "Platform/Carbon/CodeFragments.h"
#include "Platform/Carbon/CoreFoundation.h"

// The bundle's POSIX path into a zero-filled buffer of size bytes; -1 when its URL or record cannot be had.
OSStatus hlGetBundlePath(CFBundleRef bundle, unsigned long size, char* path);
// The folder that holds the bundle.
OSStatus hlGetBundleParDirPath(CFBundleRef bundle, unsigned long size, char* path);
OSStatus hlCreateFrameworkBundle(FSSpec const* bundleSpec, CFBundleRef* bundle);
OSStatus hlCreateFrameworkBundle(char const* folderPath, char const* bundleName, CFBundleRef* bundle);
// Only libraries inside the installation folder load (see Platform/Carbon/CodeFragments.h).
OSErr hlLoadSharedLib(FSSpec const* file, CFragConnectionID* connection);
OSErr hlGetFunctionAddr(CFragConnectionID connection, unsigned char const* name, char** address);
