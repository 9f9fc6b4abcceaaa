/*
 * Keeps the list of open resource files, the current one and the last error, in one state shared
 * by all functions here. Opening a bundle finds its resources folder, gives it a number and makes
 * it current. The search chain then runs from the current file back through those opened before
 * it. The application's entry is first in the list and `current` names a listed file; the chain
 * relies on both.
 */
#include "Platform/Carbon/Resources.h"

#include "Platform/Carbon/CFObjects.h"

#include <algorithm>
#include <filesystem>
#include <vector>


namespace
{

struct SResourceFile
{
    ResFileRefNum refNum = 0;
    std::string folder;
};

// Main thread only, as the Resource Manager is.
struct SResourceFiles
{
    std::vector<SResourceFile> open{{kApplicationResFile, std::string()}}; // in the order they were opened
    ResFileRefNum current = kApplicationResFile;
    ResFileRefNum nextRefNum = kApplicationResFile + 1;
    OSErr lastError = noErr;
};

SResourceFiles& Files()
{
    static SResourceFiles files;
    return files;
}

std::vector<SResourceFile>::const_iterator FindFile(ResFileRefNum refNum)
{
    SResourceFiles const& files = Files();
    return std::find_if(files.open.begin(), files.open.end(), [refNum](SResourceFile const& file) { return file.refNum == refNum; });
}

// A deep bundle keeps its resources under Contents, a flat one directly in the bundle folder.
std::string ResourcesFolderOf(CFBundleRef bundle)
{
    // The bundle object is used unchecked, so callers must have ruled out null first.
    std::string const bundleFolder = Carbon::BundleObject(bundle)->path;
    // With an error code, is_directory reports a missing or unreadable folder as false instead of
    // throwing.
    std::error_code error;
    for (std::string const& folder : {bundleFolder + "/Contents/Resources/", bundleFolder + "/Resources/"})
        if (std::filesystem::is_directory(folder, error))
            return folder;
    return std::string();
}

} // namespace

extern "C" {

OSErr CFBundleOpenBundleResourceFiles(CFBundleRef bundle, ResFileRefNum* refNum, ResFileRefNum* localizedRefNum)
{
    SResourceFiles& files = Files();
    // Set before the arguments are checked, so the caller gets -1 even when the call fails.
    if (localizedRefNum != nullptr)
        *localizedRefNum = -1;
    if (Carbon::BundleObject(bundle) == nullptr || refNum == nullptr)
        return files.lastError = paramErr;
    std::string const folder = ResourcesFolderOf(bundle);
    if (folder.empty())
        return files.lastError = fnfErr;
    // Files are matched by folder text. The application's entry has an empty folder, but an empty
    // one has already returned above, so a bundle cannot match it.
    auto const known = std::find_if(files.open.begin(), files.open.end(), [&folder](SResourceFile const& file) { return file.folder == folder; });
    if (known != files.open.end())
        *refNum = known->refNum;
    else
    {
        *refNum = files.nextRefNum++;
        files.open.push_back({*refNum, folder});
    }
    // A bundle opened before becomes current again but keeps its place in the list, and with it
    // its place in the search order.
    files.current = *refNum;
    return files.lastError = noErr;
}

ResFileRefNum CurResFile(void)
{
    // Asking for the current file also clears the error, so ResError has to be read before this
    // call.
    Files().lastError = noErr;
    return Files().current;
}

void UseResFile(ResFileRefNum refNum)
{
    SResourceFiles& files = Files();
    if (FindFile(refNum) == files.open.end())
    {
        files.lastError = resFNotFound;
        return;
    }
    files.current = refNum;
    files.lastError = noErr;
}

OSErr ResError(void)
{
    return Files().lastError;
}

} // extern "C"

namespace Carbon
{

std::string ResourceFileFolder(ResFileRefNum refNum)
{
    auto const file = FindFile(refNum);
    return file != Files().open.end() ? file->folder : std::string();
}

std::vector<ResFileRefNum> ResourceSearchChain()
{
    SResourceFiles const& files = Files();
    std::vector<ResFileRefNum> chain;
    auto const current = FindFile(files.current);
    // With files 1, 2 and 3 open and 2 current, the chain is 2, 1; file 3 was opened later and is
    // not searched. The stop test comes before the step back, so the iterator does not pass the
    // first entry.
    for (auto file = current; ; --file)
    {
        chain.push_back(file->refNum);
        if (file == files.open.begin())
            break;
    }
    return chain;
}

void ResetResourceFiles()
{
    // Numbering starts again as well, so a number kept from before may later name a different
    // bundle's file.
    Files() = SResourceFiles();
}

void SetResourceError(OSErr error)
{
    Files().lastError = error;
}

} // namespace Carbon
