#pragma once

// Core Foundation: strings, file URLs and bundles, counted objects released with CFRelease.
// Calls named Create or Copy hand out an object the caller releases; calls named Get do not.

#include "Platform/Carbon/Files.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef long CFIndex;
typedef void const* CFTypeRef;
typedef struct __CFAllocator const* CFAllocatorRef;
typedef struct __CFString const* CFStringRef;
typedef struct __CFURL const* CFURLRef;
typedef struct __CFBundle* CFBundleRef;
typedef UInt32 CFStringEncoding;

#define kCFAllocatorDefault ((CFAllocatorRef)0)

typedef struct CFRange
{
    CFIndex location;
    CFIndex length;
} CFRange;

enum
{
    kCFStringEncodingMacRoman = 0,
    kCFStringEncodingISOLatin1 = 0x0201,
    kCFStringEncodingASCII = 0x0600,
    kCFStringEncodingUTF8 = 0x08000100
};

typedef CFIndex CFComparisonResult;
enum
{
    kCFCompareLessThan = -1,
    kCFCompareEqualTo = 0,
    kCFCompareGreaterThan = 1
};
typedef UInt32 CFStringCompareFlags;

typedef CFIndex CFURLPathStyle;
enum
{
    kCFURLPOSIXPathStyle = 0
};

// The identifier of the product's own bundle.
#define kOrvellaBundleIdentifier "com.HalvorenSystemsInc.Orvella"

CFTypeRef CFRetain(CFTypeRef object);
// Releasing null does nothing.
void CFRelease(CFTypeRef object);
CFIndex CFGetRetainCount(CFTypeRef object);

CFStringRef CFStringCreateWithCharacters(CFAllocatorRef allocator, UniChar const* characters, CFIndex count);
// Null when the bytes are not text in the encoding (ASCII accepts only 7-bit bytes).
CFStringRef CFStringCreateWithCString(CFAllocatorRef allocator, char const* text, CFStringEncoding encoding);
CFIndex CFStringGetLength(CFStringRef text);
void CFStringGetCharacters(CFStringRef text, CFRange range, UniChar* buffer);
// Unit by unit, exact and case-sensitive; the options are not supported (pass 0). A null string
// sorts before every other one.
CFComparisonResult CFStringCompare(CFStringRef first, CFStringRef second, CFStringCompareFlags options);
// False when the text with its terminating zero does not fit or cannot be encoded.
Boolean CFStringGetCString(CFStringRef text, char* buffer, CFIndex bufferSize, CFStringEncoding encoding);

// File URLs only. A relative path is taken from the current folder.
CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef allocator, CFStringRef filePath, CFURLPathStyle pathStyle,
                                       Boolean isDirectory);
CFURLRef CFURLCreateFromFileSystemRepresentation(CFAllocatorRef allocator, UInt8 const* buffer, CFIndex length,
                                                 Boolean isDirectory);
CFURLRef CFURLCreateFromFSRef(CFAllocatorRef allocator, FSRef const* ref);
CFURLRef CFURLCreateCopyAppendingPathComponent(CFAllocatorRef allocator, CFURLRef url, CFStringRef component,
                                               Boolean isDirectory);
CFURLRef CFURLCreateCopyDeletingLastPathComponent(CFAllocatorRef allocator, CFURLRef url);
CFStringRef CFURLCopyFileSystemPath(CFURLRef url, CFURLPathStyle pathStyle);
Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean resolveAgainstBase, UInt8* buffer, CFIndex maxBufLen);
Boolean CFURLHasDirectoryPath(CFURLRef url);
// False when the item does not exist.
Boolean CFURLGetFSRef(CFURLRef url, FSRef* ref);

// A bundle is a folder; its resources are in its "Resources" folder.
CFBundleRef CFBundleCreate(CFAllocatorRef allocator, CFURLRef bundleURL);
// The product's bundle (kOrvellaBundleIdentifier): the "Orvella.plugin" folder that holds, or lies
// beside, the module (shared library or program) that calls. Null for any other identifier or when there is
// no such folder.
CFBundleRef CFBundleGetBundleWithIdentifier(CFStringRef bundleID);
CFStringRef CFBundleGetIdentifier(CFBundleRef bundle);
CFURLRef CFBundleCopyBundleURL(CFBundleRef bundle);
CFURLRef CFBundleCopyResourcesDirectoryURL(CFBundleRef bundle);
// Null when the resource does not exist or a name would leave the resources folder.
CFURLRef CFBundleCopyResourceURL(CFBundleRef bundle, CFStringRef resourceName, CFStringRef resourceType,
                                 CFStringRef subDirName);

// The bundle's executable is the shared library "lib" + the folder's name without its extension +
// ".so" at the top of the bundle folder ("Orvella.plugin/libOrvella.so"). It is loaded once (later
// calls answer true) and stays mapped until the process ends: code that other libraries still point
// to is never unmapped.
Boolean CFBundleLoadExecutable(CFBundleRef bundle);
Boolean CFBundleIsExecutableLoaded(CFBundleRef bundle);
// The path of the bundle's executable (the caller releases it).
CFStringRef CarbonCopyBundleExecutablePath(CFBundleRef bundle);
// The loader's text for the last failed CFBundleLoadExecutable of the bundle; null when none.
CFStringRef CarbonCopyBundleLoadError(CFBundleRef bundle);
// A function the loaded executable exports; null when not loaded or not exported.
void* CFBundleGetFunctionPointerForName(CFBundleRef bundle, CFStringRef functionName);

// Unloading goes through one process-wide pointer, which starts at the system's own unload
// (CarbonSystemUnloadExecutable). A plug-in may swap in a replacement; the exchange answers the
// previous pointer (a null replacement restores the system's own).
typedef void (*CFBundleUnloadExecutableProc)(CFBundleRef bundle);
void CFBundleUnloadExecutable(CFBundleRef bundle);
CFBundleUnloadExecutableProc CarbonExchangeBundleUnloadExecutable(CFBundleUnloadExecutableProc replacement);
CFBundleUnloadExecutableProc CarbonBundleUnloadExecutable(void);
void CarbonSystemUnloadExecutable(CFBundleRef bundle);

// Tests and the stand-in editor: the folder taken as the product's bundle (null returns to the
// search beside the shared library).
void CarbonSetProductBundlePath(char const* bundleFolder);

#ifdef __cplusplus
}
#endif
