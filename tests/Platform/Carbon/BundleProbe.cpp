// A shared library with its own copy of the stand-in: tells where it finds the product bundle and
// whether code beside that bundle may be loaded.

#include <cstring>

#include "Platform/Carbon/CodeFragments.h"
#include "Platform/Carbon/CoreFoundation.h"

extern "C" __attribute__((visibility("default"))) int CarbonProbeBundlePath(char* path, int size)
{
    CFStringRef id = CFStringCreateWithCString(nullptr, kOrvellaBundleIdentifier, kCFStringEncodingUTF8);
    CFBundleRef bundle = CFBundleGetBundleWithIdentifier(id);
    CFRelease(id);
    if (!bundle)
        return 0;
    CFURLRef url = CFBundleCopyBundleURL(bundle);
    Boolean const ok = CFURLGetFileSystemRepresentation(url, true, reinterpret_cast<UInt8*>(path), size);
    CFRelease(url);
    return ok;
}

extern "C" __attribute__((visibility("default"))) int CarbonProbeLoad(char const* path)
{
    FSSpec spec;
    std::memset(&spec, 0, sizeof(spec));
    std::strncpy(spec.path, path, sizeof(spec.path) - 1);
    CFragConnectionID connection = nullptr;
    OSErr const result = GetDiskFragment(&spec, 0, 0, nullptr, kPrivateCFragCopy, &connection, nullptr, nullptr);
    if (connection)
        CloseConnection(&connection);
    return result;
}
