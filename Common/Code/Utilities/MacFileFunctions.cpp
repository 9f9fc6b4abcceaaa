/*
 * Converts between file records, references, Apple event descriptors and paths, creates temporary
 * files and shows the save dialog. Most conversions go through an FSRef, which can stand only for
 * an existing item, while an FSSpec may name one that is still to be created. TemporaryFolder
 * serves both the folder query and the file creation. Multi-step functions pass on the first
 * failing status, except where a function maps failures to a single code or to false.
 */
#include "Common/Code/Utilities/MacFileFunctions.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "Platform/Carbon/CoreFoundation.h"
#include "Platform/Carbon/Navigation.h"

namespace
{
constexpr OSStatus kFileNotFound = -43;
constexpr std::size_t kMaxTemporaryNameLength = 63;
constexpr std::size_t kMaxDefaultNameLength = 255;
constexpr char kTemporaryNameStem[] = "orv";
constexpr char kTemporaryNamePattern[] = "XXXXXX";

// The system's path calls take unsigned bytes; this changes the pointer type, not the text.
UInt8 const* Bytes(char const* text) { return reinterpret_cast<UInt8 const*>(text); }

// The temporary folder's path in UTF-8, or a status.
OSErr TemporaryFolder(std::string& folder)
{
    FSRef ref;
    OSErr const found = FSFindFolder(kOnSystemDisk, kTemporaryFolderType, kDontCreateFolder, &ref);
    if (found != noErr)
        return found;
    UInt8 path[kCarbonPathMax];
    OSStatus const made = FSRefMakePath(&ref, path, sizeof(path));
    if (made != noErr)
        return static_cast<OSErr>(made);
    folder = reinterpret_cast<char const*>(path);
    return noErr;
}
} // namespace

OSErr IsDirectory(FSSpec const* item, bool* isFolder)
{
    FSRef ref;
    OSErr result = FSpMakeFSRef(item, &ref);
    FSCatalogInfo info;
    if (result == noErr)
        result = FSGetCatalogInfo(&ref, kFSCatInfoNodeFlags, &info, nullptr, nullptr, nullptr);
    // isFolder may be null, which leaves a plain test that the item exists. On failure *isFolder
    // is not written.
    if (result == noErr && isFolder)
        *isFolder = (info.nodeFlags & kFSNodeIsDirectoryMask) != 0;
    return result;
}

OSErr AEDescToFSSpec(AEDesc const& desc, FSSpec& spec)
{
    AEDesc coerced;
    // The coercion makes a second descriptor that belongs to this function. It is disposed of
    // below whether or not its data could be copied; after a failed coercion there is nothing to
    // dispose of.
    OSErr const result = AECoerceDesc(&desc, typeFSS, &coerced);
    if (result != noErr)
        return result;
    OSErr const copied = AEGetDescData(&coerced, &spec, sizeof(FSSpec));
    AEDisposeDesc(&coerced);
    return copied;
}

OSErr GetParentFSSpec(FSSpec const* item, FSSpec* parent)
{
    if (!parent)
        return paramErr;
    FSRef ref;
    FSRef parentRef;
    OSErr result = FSpMakeFSRef(item, &ref);
    // Two look-ups are needed: the first yields just a reference to the parent, the second turns
    // that reference into a record.
    if (result == noErr)
        result = FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, nullptr, &parentRef);
    if (result == noErr)
        result = FSGetCatalogInfo(&parentRef, kFSCatInfoNone, nullptr, nullptr, parent, nullptr);
    if (result != noErr)
        std::memset(parent, 0, sizeof(*parent));
    return result;
}

OSStatus FSSpecToPath(FSSpec const* spec, unsigned long size, char* path)
{
    if (!spec || !path || size == 0)
        return paramErr;
    FSSpec checked;
    // The path is resolved again and not copied straight from the record, so a missing folder
    // shows up as an error. fnfErr passes, because the item itself may not exist yet.
    OSErr const made = FSPathMakeFSSpec(Bytes(spec->path), &checked);
    if (made != noErr && made != fnfErr)
        return made;
    std::size_t const length = strnlen(checked.path, sizeof(checked.path));
    // The terminator counts too: a path of 10 characters needs a size of at least 11.
    if (length + 1 > size)
        return bdNamErr;
    std::memcpy(path, checked.path, length + 1);
    return noErr;
}

OSStatus PathToFSSpec(char const* path, FSSpec* spec)
{
    if (!path || !spec)
        return paramErr;
    FSRef ref;
    OSErr const made = FSPathMakeRef(Bytes(path), &ref, nullptr);
    if (made != noErr)
        return made;
    return FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, spec, nullptr);
}

OSStatus PathToFSRef(Common::CString const& path, FSRef& ref)
{
    CFStringRef const text =
        CFStringCreateWithCharacters(kCFAllocatorDefault, path.uc_str(), static_cast<CFIndex>(path.length()));
    if (!text)
        return kFileNotFound;
    CFURLRef const url = CFURLCreateWithFileSystemPath(kCFAllocatorDefault, text, kCFURLPOSIXPathStyle, true);
    bool const found = url && CFURLGetFSRef(url, &ref);
    if (url)
        CFRelease(url);
    // The text must outlive the creation of the URL, so it is released last, on both outcomes.
    CFRelease(text);
    return found ? noErr : kFileNotFound;
}

OSStatus GetTemporaryFolderPath(unsigned long maxChars, wchar_t* path)
{
    if (!path)
        return paramErr;
    std::string folder;
    OSErr const found = TemporaryFolder(folder);
    if (found != noErr)
        return found;
    std::wstring const wide = Common::CString(QString::fromUtf8(folder.c_str())).ToWString();
    // Counts are wide characters, not bytes. A path of 6 characters with maxChars 7 gets its
    // terminator; with 6 it fills the buffer, returns 0 and has none; with 5 it is cut and returns
    // -1.
    std::size_t const count = wide.size() < maxChars ? wide.size() : maxChars;
    std::memcpy(path, wide.data(), count * sizeof(wchar_t));
    if (count < maxChars)
        path[count] = L'\0';
    return wide.size() > maxChars ? -1 : noErr;
}

OSErr hlCreateTemporaryFile(char const* suffix, FSSpec* file)
{
    if (!file)
        return paramErr;
    std::memset(file, 0, sizeof(*file));
    std::string const ending = suffix ? suffix : "";
    // A slash in the suffix would move the file into another folder. The stem (3), the pattern (6)
    // and the dot (1) leave at most 53 characters for the suffix.
    if (ending.find('/') != std::string::npos ||
        std::strlen(kTemporaryNameStem) + std::strlen(kTemporaryNamePattern) + 1 + ending.size() >
            kMaxTemporaryNameLength)
        return bdNamErr;
    std::string folder;
    OSErr const found = TemporaryFolder(folder);
    if (found != noErr)
        return found;
    std::string path = folder + "/" + kTemporaryNameStem + kTemporaryNamePattern + "." + ending;
    // The second argument is the length of the tail to keep, dot included: 4 for the suffix "tif".
    // The six X before it are replaced inside path, so from here on path holds the real name.
    int const fd = ::mkstemps(path.data(), static_cast<int>(ending.size() + 1));
    if (fd < 0)
        return ioErr;
    ::close(fd);
    FSSpec made;
    // If no record can be made, the file just created is removed again, and *file stays
    // zero-filled from above.
    OSErr const result = FSPathMakeFSSpec(Bytes(path.c_str()), &made);
    if (result != noErr)
    {
        ::unlink(path.c_str());
        return result;
    }
    *file = made;
    return noErr;
}

bool DoMacNavPutFile(FSSpec* file, unsigned char* defaultName)
{
    if (!file)
        return false;
    NavDialogOptions options;
    if (NavGetDefaultDialogOptions(&options) != noErr)
        return false;
    if (defaultName)
    {
        // savedFileName is a length-prefixed string: "note.txt" puts 8 in byte 0 and the text from
        // byte 1. The limit of 255 is the largest length that one byte can hold.
        std::size_t const n = strnlen(reinterpret_cast<char const*>(defaultName), kMaxDefaultNameLength);
        options.savedFileName[0] = static_cast<unsigned char>(n);
        std::memcpy(options.savedFileName + 1, defaultName, n);
    }
    NavReplyRecord reply;
    OSErr const shown = NavPutFile(nullptr, &reply, &options, nullptr, 'TEXT', kUnknownType, nullptr);
    if (shown != noErr || !reply.validRecord)
    {
        NavDisposeReply(&reply);
        return false;
    }
    FSSpec chosen;
    // Items in the list are numbered from 1. The record goes into a local first, so a failure here
    // leaves *file unchanged, and it is copied out before the reply that owns the list is disposed
    // of.
    OSErr const taken = AEGetNthPtr(&reply.selection, 1, typeFSS, nullptr, nullptr, &chosen, sizeof(chosen), nullptr);
    NavDisposeReply(&reply);
    if (taken != noErr)
        return false;
    *file = chosen;
    return true;
}
