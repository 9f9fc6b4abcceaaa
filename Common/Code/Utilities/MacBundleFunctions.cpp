/*
 * Converts between bundles, file records and POSIX paths, with a CFURL and an FSRef as the steps
 * in between, and forwards library loading and symbol look-up to the Code Fragment calls. The
 * parent-folder path is cut out of the full bundle path. A bundle handed out through the out
 * parameter comes from a Create call, so the caller owns it and must release it.
 */
#include "Common/Code/Utilities/MacBundleFunctions.h"

#include <cstring>
#include <initializer_list>

namespace
{
constexpr OSStatus kNotMade = -1;
}

OSStatus hlGetBundlePath(CFBundleRef bundle, unsigned long size, char* path)
{
    if (!path || size == 0)
        return paramErr;
    // Cleared before the bundle is looked at, so a missing URL or record leaves an empty string
    // and not old bytes.
    std::memset(path, 0, size);
    CFURLRef const url = bundle ? CFBundleCopyBundleURL(bundle) : nullptr;
    if (!url)
        return kNotMade;
    FSRef ref;
    bool const found = CFURLGetFSRef(url, &ref);
    // The Copy call made this reference ours; releasing it before the test covers both outcomes.
    CFRelease(url);
    if (!found)
        return kNotMade;
    return FSRefMakePath(&ref, reinterpret_cast<UInt8*>(path), static_cast<UInt32>(size));
}

OSStatus hlGetBundleParDirPath(CFBundleRef bundle, unsigned long size, char* path)
{
    OSStatus const result = hlGetBundlePath(bundle, size, path);
    if (result != noErr)
        return result;
    // "/Library/A.bundle" becomes "/Library". For "/A.bundle" the last slash is also the first
    // character, so it is kept and the result is "/", not an empty text.
    char* const slash = std::strrchr(path, '/');
    if (slash == path)
        slash[1] = '\0';
    else if (slash)
        *slash = '\0';
    return noErr;
}

OSStatus hlCreateFrameworkBundle(FSSpec const* bundleSpec, CFBundleRef* bundle)
{
    if (!bundle)
        return paramErr;
    *bundle = nullptr;
    FSRef ref;
    OSErr const made = FSpMakeFSRef(bundleSpec, &ref);
    if (made != noErr)
        return made;
    CFURLRef const url = CFURLCreateFromFSRef(kCFAllocatorDefault, &ref);
    if (!url)
        return kNotMade;
    *bundle = CFBundleCreate(kCFAllocatorDefault, url);
    CFRelease(url);
    return *bundle ? noErr : kNotMade;
}

OSStatus hlCreateFrameworkBundle(char const* folderPath, char const* bundleName, CFBundleRef* bundle)
{
    if (!bundle || !bundleName)
        return paramErr;
    *bundle = nullptr;
    FSRef folder;
    OSErr const made = FSPathMakeRef(reinterpret_cast<UInt8 const*>(folderPath), &folder, nullptr);
    if (made != noErr)
        return made;
    CFURLRef const folderUrl = CFURLCreateFromFSRef(kCFAllocatorDefault, &folder);
    CFStringRef const name = CFStringCreateWithCString(kCFAllocatorDefault, bundleName, kCFStringEncodingUTF8);
    // The last argument marks the component as a directory, which a bundle is.
    CFURLRef const url =
        folderUrl && name ? CFURLCreateCopyAppendingPathComponent(kCFAllocatorDefault, folderUrl, name, true) : nullptr;
    if (url)
        *bundle = CFBundleCreate(kCFAllocatorDefault, url);
    for (CFTypeRef object : {CFTypeRef(folderUrl), CFTypeRef(name), CFTypeRef(url)})
        CFRelease(object);
    return *bundle ? noErr : kNotMade;
}

OSErr hlLoadSharedLib(FSSpec const* file, CFragConnectionID* connection)
{
    // The call fills in the main address and an error text; neither is handed on, so callers see
    // just the status and the connection.
    Ptr main = nullptr;
    Str255 message;
    return GetDiskFragment(file, 0, 0, nullptr, kPrivateCFragCopy, connection, &main, message);
}

OSErr hlGetFunctionAddr(CFragConnectionID connection, unsigned char const* name, char** address)
{
    CFragSymbolClass symbolClass = 0;
    return FindSymbol(connection, name, address, &symbolClass);
}
