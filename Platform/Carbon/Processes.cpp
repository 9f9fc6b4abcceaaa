/*
 * Reports the single process known here and the bundle folder set for it, which is kept as an
 * absolute path under a mutex.
 */
#include "Platform/Carbon/Processes.h"

#include <mutex>
#include <string>

#include "Platform/Carbon/PathRecords.h"

namespace
{
std::mutex g_processMutex;
std::string g_bundleLocation;
} // namespace

extern "C" {

OSErr GetCurrentProcess(ProcessSerialNumber* psn)
{
    if (!psn)
        return paramErr;
    psn->highLongOfPSN = 0;
    psn->lowLongOfPSN = kCurrentProcess;
    return noErr;
}

OSStatus GetProcessBundleLocation(ProcessSerialNumber const* psn, FSRef* location)
{
    if (!psn || !location)
        return paramErr;
    if (psn->highLongOfPSN != 0 || psn->lowLongOfPSN != kCurrentProcess)
        return procNotFound;
    std::lock_guard<std::mutex> lock(g_processMutex);
    // The folder is checked again on every call, so one deleted after it was set also gives
    // procNotFound.
    if (g_bundleLocation.empty() || !Carbon::IsDirectoryPath(g_bundleLocation))
        return procNotFound;
    return Carbon::StorePath(g_bundleLocation, location->path) ? noErr : paramErr;
}

void CarbonSetProcessBundleLocation(char const* folder)
{
    std::lock_guard<std::mutex> lock(g_processMutex);
    // Made absolute now, so a later change of the current folder does not move the bundle.
    g_bundleLocation = folder ? Carbon::AbsolutePath(folder) : std::string();
}

} // extern "C"
