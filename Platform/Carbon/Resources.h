#pragma once

// Resource Manager of the stand-in, as far as the product calls it: the resource files of a bundle
// are its Resources folder, known by a reference number. The application's own file is open from
// the start (number 1) and is current until another file is opened or made current. Menus come from
// "Menus.txt" in the folder (see MenuResources.h).

#include "Platform/Carbon/CoreFoundation.h"
#include "Platform/Carbon/MacTypes.h"

#include <string>
#include <vector>

#ifdef __cplusplus
extern "C" {
#endif

typedef SInt16 ResFileRefNum;

enum
{
    kApplicationResFile = 1,
    resNotFound = -192,
    resFNotFound = -193
};

// Opens the bundle's resource files and makes the bundle's file current. A bundle opened before
// gets its earlier number. There is no localized file: *localizedRefNum is -1.
OSErr CFBundleOpenBundleResourceFiles(CFBundleRef bundle, ResFileRefNum* refNum, ResFileRefNum* localizedRefNum);
ResFileRefNum CurResFile(void);
// An unknown number leaves the current file as it is and sets ResError to resFNotFound.
void UseResFile(ResFileRefNum refNum);
// The result of the last Resource Manager call.
OSErr ResError(void);

#ifdef __cplusplus
}

namespace Carbon
{

// The folder of an open resource file, with a trailing separator; empty for the application's file
// and for a number that is not open.
std::string ResourceFileFolder(ResFileRefNum refNum);
// The open files from the current one down to the application's, the order the Resource Manager
// searches them in.
std::vector<ResFileRefNum> ResourceSearchChain();
// Sets what ResError answers (for the managers that read resources).
void SetResourceError(OSErr error);
// Test API: closes every bundle's file; the application's becomes current.
void ResetResourceFiles();

} // namespace Carbon
#endif
