/*
 * Carries out File Manager calls as POSIX calls on absolute UTF-8 paths. Calls that take a path
 * first make it absolute, while calls that take a record or an alias read the stored path back
 * out; errno values become Mac error codes in ErrorFromErrno. Records are plain data with nothing
 * to release, whereas aliases are memory handles the caller owns. Nothing is cached between calls,
 * so a stored path may name an item that has vanished since.
 */
#include "Platform/Carbon/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QString>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "Platform/Carbon/MacMemory.h"
#include "Platform/Carbon/PathRecords.h"

using Carbon::AbsolutePath;
using Carbon::LoadPath;
using Carbon::StorePath;

namespace
{
// A value without its own case, such as EISDIR, ends as ioErr. Pass errno straight after the
// failing call, before another call can overwrite it.
OSErr ErrorFromErrno(int error)
{
    switch (error)
    {
    case ENOENT:
        return fnfErr;
    case ENOTDIR:
        return dirNFErr;
    case EEXIST:
        return dupFNErr;
    case EACCES:
    case EPERM:
        return permErr;
    case EROFS:
        return wrPermErr;
    case ENAMETOOLONG:
        return bdNamErr;
    case ENOSPC:
        return dirFulErr;
    default:
        return ioErr;
    }
}

std::string TextOf(UInt8 const* path)
{
    return path ? std::string(reinterpret_cast<char const*>(path), strnlen(reinterpret_cast<char const*>(path), 4096))
                : std::string();
}

// Only a value starting with a slash counts; a relative one is treated like an unset variable, so
// the caller's fallback applies.
std::string EnvironmentFolder(char const* name)
{
    char const* value = std::getenv(name);
    if (!value || value[0] != '/')
        return std::string();
    return AbsolutePath(value);
}

std::string HomeFolder()
{
    std::string const home = EnvironmentFolder("HOME");
    return home.empty() ? std::string("/tmp") : home;
}

std::string FolderFor(OSType folderType)
{
    std::string folder;
    switch (folderType)
    {
    case kTemporaryFolderType:
        folder = EnvironmentFolder("TMPDIR");
        return folder.empty() ? std::string("/tmp") : folder;
    case kPreferencesFolderType:
        folder = EnvironmentFolder("XDG_CONFIG_HOME");
        return folder.empty() ? HomeFolder() + "/.config" : folder;
    case kApplicationSupportFolderType:
        folder = EnvironmentFolder("XDG_DATA_HOME");
        return folder.empty() ? HomeFolder() + "/.local/share" : folder;
    case kDocumentsFolderType:
        return HomeFolder() + "/Documents";
    case kDesktopFolderType:
        return HomeFolder() + "/Desktop";
    default:
        return std::string();
    }
}

// Works one component at a time, because mkdir creates a single level. For "/home/a/b", start
// moves from 1 to 6 to 8 while current becomes "/home", "/home/a" and "/home/a/b". Folders made
// before a failure stay.
bool MakeFolders(std::string const& absolute)
{
    std::string current;
    std::size_t start = 1;
    while (start <= absolute.size())
    {
        std::size_t const slash = absolute.find('/', start);
        std::size_t const end = slash == std::string::npos ? absolute.size() : slash;
        current += "/" + absolute.substr(start, end - start);
        // EEXIST is accepted because another process may create the folder between the check and
        // mkdir. If a plain file has the name instead, the next mkdir or the final check fails.
        if (!Carbon::IsDirectoryPath(current) && ::mkdir(current.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return Carbon::IsDirectoryPath(absolute);
}

void FillName(std::string const& absolute, HFSUniStr255* outName)
{
    QString const name = QString::fromUtf8(Carbon::LastComponent(absolute));
    // The length counts UTF-16 units, not UTF-8 bytes, and is capped at the 255 that the unicode
    // array holds.
    qsizetype const n = name.size() > 255 ? 255 : name.size();
    outName->length = static_cast<UInt16>(n);
    for (qsizetype i = 0; i < n; ++i)
        outName->unicode[i] = name.at(i).unicode();
}

// The handle's size includes the terminating zero that AliasPath looks for, so "/tmp" takes 5
// bytes. On failure *alias is not written.
OSErr NewAliasHolding(std::string const& absolute, AliasHandle* alias)
{
    Handle h = NewHandleClear(static_cast<Size>(absolute.size() + 1));
    if (!h)
        return MemError();
    std::memcpy(*h, absolute.c_str(), absolute.size() + 1);
    *alias = reinterpret_cast<AliasHandle>(h);
    return noErr;
}

std::string AliasPath(AliasHandle alias)
{
    if (!alias || !*alias)
        return std::string();
    char const* text = reinterpret_cast<char const*>(*alias);
    std::size_t const n = strnlen(text, kCarbonPathMax);
    return n < kCarbonPathMax ? std::string(text, n) : std::string();
}
} // namespace

extern "C" {

OSErr FSPathMakeRef(UInt8 const* path, FSRef* ref, Boolean* isDirectory)
{
    if (!path || !ref)
        return paramErr;
    std::string const absolute = AbsolutePath(TextOf(path));
    struct stat info;
    if (absolute.empty())
        return fnfErr;
    // stat follows symbolic links, so a link whose target is gone gives fnfErr. The outputs are
    // written only after this succeeds.
    if (::stat(absolute.c_str(), &info) != 0)
        return ErrorFromErrno(errno);
    if (!StorePath(absolute, ref->path))
        return bdNamErr;
    if (isDirectory)
        *isDirectory = S_ISDIR(info.st_mode) ? 1 : 0;
    return noErr;
}

OSStatus FSRefMakePath(FSRef const* ref, UInt8* path, UInt32 maxPathSize)
{
    if (!ref || !path || maxPathSize == 0)
        return paramErr;
    std::string const text = LoadPath(ref->path);
    if (text.empty())
        return fnfErr;
    // The extra byte is for the terminating zero: "/tmp" needs a maxPathSize of 5, and with 4
    // nothing is written.
    if (text.size() + 1 > maxPathSize)
        return bdNamErr;
    std::memcpy(path, text.c_str(), text.size() + 1);
    return noErr;
}

OSErr FSGetCatalogInfo(FSRef const* ref, FSCatalogInfoBitmap whichInfo, FSCatalogInfo* info, HFSUniStr255* outName,
                       FSSpec* fsSpec, FSRef* parentRef)
{
    if (!ref)
        return paramErr;
    std::string const absolute = LoadPath(ref->path);
    struct stat status;
    if (absolute.empty())
        return fnfErr;
    if (::stat(absolute.c_str(), &status) != 0)
        return ErrorFromErrno(errno);
    // The parent comes first so that the root folder's fnfErr leaves the other outputs untouched.
    if (parentRef)
    {
        std::string const parent = Carbon::ParentPath(absolute);
        if (parent.empty())
            return fnfErr;
        StorePath(parent, parentRef->path);
    }
    if (info)
    {
        // Cleared first, so a field not asked for in whichInfo reads 0; dataLogicalSize is also 0
        // for anything but a regular file.
        std::memset(info, 0, sizeof(*info));
        if (whichInfo & kFSCatInfoNodeFlags)
            info->nodeFlags = S_ISDIR(status.st_mode) ? kFSNodeIsDirectoryMask : 0;
        if (whichInfo & kFSCatInfoDataSizes)
            info->dataLogicalSize = S_ISREG(status.st_mode) ? static_cast<UInt64>(status.st_size) : 0;
    }
    if (outName)
        FillName(absolute, outName);
    if (fsSpec)
        StorePath(absolute, fsSpec->path);
    return noErr;
}

OSErr FSpMakeFSRef(FSSpec const* source, FSRef* newRef)
{
    if (!source || !newRef)
        return paramErr;
    std::string const path = LoadPath(source->path);
    return FSPathMakeRef(reinterpret_cast<UInt8 const*>(path.c_str()), newRef, nullptr);
}

OSErr FSPathMakeFSSpec(UInt8 const* path, FSSpec* spec)
{
    if (!path || !spec)
        return paramErr;
    std::string const absolute = AbsolutePath(TextOf(path));
    if (absolute.empty())
        return bdNamErr;
    // The root has no parent folder to test, so it is answered before that check.
    if (absolute == "/")
    {
        StorePath(absolute, spec->path);
        return noErr;
    }
    if (!Carbon::IsDirectoryPath(Carbon::ParentPath(absolute)))
        return dirNFErr;
    // Stored before existence is tested, so a caller that gets fnfErr can hand the filled record
    // to FSpCreate.
    if (!StorePath(absolute, spec->path))
        return bdNamErr;
    return Carbon::PathExists(absolute) ? noErr : fnfErr;
}

OSErr FSpCreate(FSSpec const* spec, OSType, OSType, ScriptCode)
{
    if (!spec)
        return paramErr;
    std::string const path = LoadPath(spec->path);
    if (path.empty())
        return bdNamErr;
    // O_EXCL makes the existence test and the creation one step, so two processes cannot both
    // succeed. The umask can narrow mode 0600 further.
    int const fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return ErrorFromErrno(errno);
    ::close(fd);
    return noErr;
}

OSErr FSpDelete(FSSpec const* spec)
{
    if (!spec)
        return paramErr;
    std::string const path = LoadPath(spec->path);
    // rmdir removes a folder only when it is empty, so its contents are never deleted along with
    // it.
    int const result = Carbon::IsDirectoryPath(path) ? ::rmdir(path.c_str()) : ::unlink(path.c_str());
    if (result != 0)
        return ErrorFromErrno(errno);
    return noErr;
}

OSErr FSFindFolder(SInt16, OSType folderType, Boolean createFolder, FSRef* foundRef)
{
    if (!foundRef)
        return paramErr;
    std::string const folder = FolderFor(folderType);
    if (folder.empty())
        return fnfErr;
    if (!Carbon::IsDirectoryPath(folder) && !(createFolder && MakeFolders(folder)))
        return fnfErr;
    return StorePath(folder, foundRef->path) ? noErr : bdNamErr;
}

OSErr FSNewAlias(FSRef const*, FSRef const* target, AliasHandle* alias)
{
    if (!target || !alias)
        return paramErr;
    *alias = nullptr;
    std::string const path = LoadPath(target->path);
    if (path.empty())
        return fnfErr;
    return NewAliasHolding(path, alias);
}

OSErr FSNewAliasFromPath(char const*, char const* targetPath, OptionBits, AliasHandle* alias, Boolean* isDirectory)
{
    if (!targetPath || !alias)
        return paramErr;
    *alias = nullptr;
    std::string const absolute = AbsolutePath(TextOf(reinterpret_cast<UInt8 const*>(targetPath)));
    if (absolute.empty())
        return bdNamErr;
    // AliasPath treats a text with no zero in its first kCarbonPathMax bytes as no path, so a
    // longer alias could never be resolved.
    if (absolute.size() >= kCarbonPathMax)
        return bdNamErr;
    if (isDirectory)
        *isDirectory = Carbon::IsDirectoryPath(absolute) ? 1 : 0;
    return NewAliasHolding(absolute, alias);
}

OSErr FSResolveAlias(FSRef const*, AliasHandle alias, FSRef* target, Boolean* wasChanged)
{
    if (!alias || !target)
        return paramErr;
    if (wasChanged)
        *wasChanged = 0;
    std::string const path = AliasPath(alias);
    // The handle may have been made elsewhere, so its text must prove to be an absolute path
    // before it is used.
    if (path.empty() || path[0] != '/')
        return paramErr;
    return FSPathMakeRef(reinterpret_cast<UInt8 const*>(path.c_str()), target, nullptr);
}

OSErr FSCopyAliasPath(AliasHandle alias, char* path, UInt32 maxPathSize)
{
    if (!alias || !path || maxPathSize == 0)
        return paramErr;
    std::string const text = AliasPath(alias);
    if (text.empty())
        return paramErr;
    if (text.size() + 1 > maxPathSize)
        return bdNamErr;
    std::memcpy(path, text.c_str(), text.size() + 1);
    return noErr;
}

} // extern "C"
