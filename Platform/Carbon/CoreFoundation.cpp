/*
 * Implements reference-counted strings, file URLs and bundles on top of QString and path helpers.
 * References are CFObject pointers in disguise: the creating functions hand one out with a count
 * of one, and CFRelease deletes the object when the count reaches zero. Text is held as UTF-16 and
 * paths as UTF-8, with conversions at the borders. Bundle lookup starts from the calling module's
 * address or a folder override guarded by a mutex, and bundles found by identifier are kept in a
 * table that owns them.
 */
#include "Platform/Carbon/CoreFoundation.h"

#include <dlfcn.h>

#include <QString>

#include <cstring>
#include <map>
#include <mutex>

#include "Platform/Carbon/CFObjects.h"
#include "Platform/Carbon/PathRecords.h"

namespace Carbon
{

std::u16string Utf8ToUtf16(std::string const& text)
{
    // The length is passed explicitly so embedded zero characters survive. Malformed UTF-8 becomes
    // replacement characters instead of an error.
    QString const q = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return std::u16string(reinterpret_cast<char16_t const*>(q.utf16()), static_cast<std::size_t>(q.size()));
}

std::string Utf16ToUtf8(std::u16string const& text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())).toUtf8().toStdString();
}

std::string StringOf(CFStringRef text)
{
    auto const* object = static_cast<CFStringObject const*>(static_cast<void const*>(text));
    return object ? Utf16ToUtf8(object->units) : std::string();
}

CFStringRef NewString(std::string const& utf8)
{
    // The cast goes through CFObject because CFRetain and CFRelease read the reference as a
    // CFObject pointer. The caller owns the new object and must release it.
    return reinterpret_cast<CFStringRef>(static_cast<CFObject*>(new CFStringObject(Utf8ToUtf16(utf8))));
}

// Gives null when no absolute path can be formed, so callers can pass the result straight on. The
// directory flag is taken as given and not checked on disk.
CFURLRef NewFileURL(std::string const& path, bool isDirectory)
{
    std::string const absolute = AbsolutePath(path);
    if (absolute.empty())
        return nullptr;
    return reinterpret_cast<CFURLRef>(static_cast<CFObject*>(new CFURLObject(absolute, isDirectory)));
}

CFURLObject const* URLObject(CFURLRef url)
{
    // Undoes the cast made at creation without checking the object's real type, so the reference
    // must be a URL. Null stays null.
    return static_cast<CFURLObject const*>(reinterpret_cast<CFObject const*>(url));
}

// Borrows the object without changing its count; the reference must really be a bundle or null.
CFBundleObject* BundleObject(CFBundleRef bundle)
{
    return static_cast<CFBundleObject*>(reinterpret_cast<CFObject*>(bundle));
}

} // namespace Carbon

using namespace Carbon;

namespace
{
CFStringObject const* StringObject(CFStringRef text)
{
    return static_cast<CFStringObject const*>(reinterpret_cast<CFObject const*>(text));
}

// Guards the override below, which can be set on one thread while another looks for the bundle.
std::mutex g_bundleMutex;
std::string g_productBundleOverride;

// The folder of the module (program or shared library) that holds the address. The stand-in is one
// shared library for the whole process, so the product's bundle is found from the module that asks:
// the library that calls is the product.
std::string FolderOfModule(void const* address)
{
    Dl_info info;
    // An address outside any loaded module gives an empty folder, which ends the search in
    // FindProductBundle.
    if (!address || dladdr(address, &info) == 0 || !info.dli_fname)
        return std::string();
    return ParentPath(AbsolutePath(info.dli_fname));
}

bool EndsWith(std::string const& text, std::string const& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

namespace Carbon
{

// Tries the override, then the module's own folder, then a bundle folder beside the module. For a
// library in "/x/P.plugin" the second step answers "/x/P.plugin".
std::string FindProductBundle(void const* caller)
{
    {
        std::lock_guard<std::mutex> lock(g_bundleMutex);
        // An override that is not a directory gives no bundle at all; the search does not fall
        // back to the module.
        if (!g_productBundleOverride.empty())
            return IsDirectoryPath(g_productBundleOverride) ? g_productBundleOverride : std::string();
    }
    std::string const folder = FolderOfModule(caller);
    if (folder.empty())
        return std::string();
    if (EndsWith(folder, ".plugin"))
        return folder;
    std::string const beside = folder + "/Orvella.plugin";
    return IsDirectoryPath(beside) ? beside : std::string();
}

} // namespace Carbon

namespace
{

// A resource name may not climb out of the resources folder.
bool IsPlainName(std::string const& name)
{
    // Refuses "a/b", "." and ".." but lets "a..b" through. An empty name also passes, so callers
    // must test for that themselves.
    return name.find('/') == std::string::npos && name != "." && name != "..";
}
} // namespace

extern "C" {

CFTypeRef CFRetain(CFTypeRef object)
{
    if (object)
        ++const_cast<CFObject*>(static_cast<CFObject const*>(object))->retainCount;
    return object;
}

void CFRelease(CFTypeRef object)
{
    if (!object)
        return;
    auto* o = const_cast<CFObject*>(static_cast<CFObject const*>(object));
    // The decrement is atomic, so when several threads release at once a single one sees zero and
    // deletes. The virtual destructor frees the derived object.
    if (--o->retainCount == 0)
        delete o;
}

CFIndex CFGetRetainCount(CFTypeRef object)
{
    return object ? static_cast<CFObject const*>(object)->retainCount.load() : 0;
}

CFStringRef CFStringCreateWithCharacters(CFAllocatorRef, UniChar const* characters, CFIndex count)
{
    // Zero characters with a null pointer is a valid empty string; null with a positive count is
    // not.
    if (count < 0 || (count > 0 && !characters))
        return nullptr;
    std::u16string units(reinterpret_cast<char16_t const*>(characters), static_cast<std::size_t>(count));
    return reinterpret_cast<CFStringRef>(static_cast<CFObject*>(new CFStringObject(std::move(units))));
}

CFStringRef CFStringCreateWithCString(CFAllocatorRef, char const* text, CFStringEncoding encoding)
{
    if (!text)
        return nullptr;
    std::size_t const n = std::strlen(text);
    QString decoded;
    switch (encoding)
    {
    case kCFStringEncodingUTF8:
        decoded = QString::fromUtf8(text, static_cast<qsizetype>(n));
        // Decoding marks malformed input with the replacement character. If the source did not
        // itself contain that character's UTF-8 bytes, the input was malformed and is refused.
        if (decoded.contains(QChar(QChar::ReplacementCharacter)) && !QByteArray(text).contains("\xEF\xBF\xBD"))
            return nullptr;
        break;
    case kCFStringEncodingASCII:
        for (std::size_t i = 0; i < n; ++i)
        {
            // Bytes above 0x7F are not ASCII, so the whole string is refused rather than partly
            // decoded.
            if (static_cast<unsigned char>(text[i]) > 0x7F)
                return nullptr;
        }
        decoded = QString::fromLatin1(text, static_cast<qsizetype>(n));
        break;
    case kCFStringEncodingISOLatin1:
    case kCFStringEncodingMacRoman:
        decoded = QString::fromLatin1(text, static_cast<qsizetype>(n));
        break;
    default:
        return nullptr;
    }
    std::u16string units(reinterpret_cast<char16_t const*>(decoded.utf16()), static_cast<std::size_t>(decoded.size()));
    return reinterpret_cast<CFStringRef>(static_cast<CFObject*>(new CFStringObject(std::move(units))));
}

CFIndex CFStringGetLength(CFStringRef text)
{
    CFStringObject const* object = StringObject(text);
    return object ? static_cast<CFIndex>(object->units.size()) : 0;
}

CFComparisonResult CFStringCompare(CFStringRef first, CFStringRef second, CFStringCompareFlags)
{
    CFStringObject const* const a = StringObject(first);
    CFStringObject const* const b = StringObject(second);
    // Two nulls are equal, and null sorts before any string, which keeps the order consistent for
    // sorting.
    if (a == nullptr || b == nullptr)
        return a == b ? kCFCompareEqualTo : (a == nullptr ? kCFCompareLessThan : kCFCompareGreaterThan);
    // Compares UTF-16 code units, so the order is case-sensitive and independent of locale. The
    // flags have no effect.
    int const order = a->units.compare(b->units);
    return order < 0 ? kCFCompareLessThan : (order > 0 ? kCFCompareGreaterThan : kCFCompareEqualTo);
}

void CFStringGetCharacters(CFStringRef text, CFRange range, UniChar* buffer)
{
    CFStringObject const* object = StringObject(text);
    if (!object || !buffer || range.location < 0 || range.length <= 0)
        return;
    auto const size = static_cast<CFIndex>(object->units.size());
    if (range.location >= size)
        return;
    // The range is trimmed to the text: with 5 units, location 3 and length 10 copy 2 units. No
    // terminator is added, and units past the end of the text leave the buffer untouched.
    CFIndex const count = range.location + range.length > size ? size - range.location : range.length;
    std::memcpy(buffer, object->units.data() + range.location, static_cast<std::size_t>(count) * sizeof(UniChar));
}

Boolean CFStringGetCString(CFStringRef text, char* buffer, CFIndex bufferSize, CFStringEncoding encoding)
{
    CFStringObject const* object = StringObject(text);
    if (!object || !buffer || bufferSize <= 0)
        return 0;
    QString const q = QString::fromUtf16(object->units.data(), static_cast<qsizetype>(object->units.size()));
    QByteArray bytes;
    switch (encoding)
    {
    case kCFStringEncodingUTF8:
        bytes = q.toUtf8();
        break;
    case kCFStringEncodingASCII:
        for (QChar const c : q)
        {
            if (c.unicode() > 0x7F)
                return 0;
        }
        bytes = q.toLatin1();
        break;
    case kCFStringEncodingISOLatin1:
    case kCFStringEncodingMacRoman:
        for (QChar const c : q)
        {
            if (c.unicode() > 0xFF)
                return 0;
        }
        bytes = q.toLatin1();
        break;
    default:
        return 0;
    }
    // The terminator needs a byte of its own: 5 encoded bytes require a bufferSize of 6. A short
    // buffer is left unwritten rather than given a truncated string.
    if (bytes.size() + 1 > bufferSize)
        return 0;
    std::memcpy(buffer, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    buffer[bytes.size()] = '\0';
    return 1;
}

CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef, CFStringRef filePath, CFURLPathStyle pathStyle,
                                       Boolean isDirectory)
{
    if (!filePath || pathStyle != kCFURLPOSIXPathStyle)
        return nullptr;
    return NewFileURL(StringOf(filePath), isDirectory != 0);
}

CFURLRef CFURLCreateFromFileSystemRepresentation(CFAllocatorRef, UInt8 const* buffer, CFIndex length,
                                                 Boolean isDirectory)
{
    if (!buffer || length <= 0)
        return nullptr;
    // The buffer is taken by length and needs no terminating zero.
    return NewFileURL(std::string(reinterpret_cast<char const*>(buffer), static_cast<std::size_t>(length)),
                      isDirectory != 0);
}

CFURLRef CFURLCreateFromFSRef(CFAllocatorRef, FSRef const* ref)
{
    if (!ref)
        return nullptr;
    std::string const path = LoadPath(ref->path);
    // Unlike creation from a path string, a file record must name something that exists, because
    // the directory flag is read from disk.
    if (!PathExists(path))
        return nullptr;
    return NewFileURL(path, IsDirectoryPath(path));
}

CFURLRef CFURLCreateCopyAppendingPathComponent(CFAllocatorRef, CFURLRef url, CFStringRef component,
                                               Boolean isDirectory)
{
    CFURLObject const* base = URLObject(url);
    if (!base || !component)
        return nullptr;
    std::string const name = StringOf(component);
    if (name.empty())
        return nullptr;
    // The root already ends in a slash, so joining it the usual way would give "//name".
    std::string const joined = base->path == "/" ? "/" + name : base->path + "/" + name;
    return NewFileURL(joined, isDirectory != 0);
}

CFURLRef CFURLCreateCopyDeletingLastPathComponent(CFAllocatorRef, CFURLRef url)
{
    CFURLObject const* base = URLObject(url);
    if (!base)
        return nullptr;
    std::string const parent = ParentPath(base->path);
    // Where no parent is left the result is the root, so going up repeatedly stays at "/" instead
    // of failing.
    return NewFileURL(parent.empty() ? std::string("/") : parent, true);
}

CFStringRef CFURLCopyFileSystemPath(CFURLRef url, CFURLPathStyle pathStyle)
{
    CFURLObject const* object = URLObject(url);
    if (!object || pathStyle != kCFURLPOSIXPathStyle)
        return nullptr;
    return NewString(object->path);
}

Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean, UInt8* buffer, CFIndex maxBufLen)
{
    CFURLObject const* object = URLObject(url);
    // The size test includes the zero byte copied with the path: a 10-byte path needs 11 bytes.
    if (!object || !buffer || maxBufLen <= 0 || static_cast<CFIndex>(object->path.size()) + 1 > maxBufLen)
        return 0;
    std::memcpy(buffer, object->path.c_str(), object->path.size() + 1);
    return 1;
}

Boolean CFURLHasDirectoryPath(CFURLRef url)
{
    CFURLObject const* object = URLObject(url);
    return object && object->isDirectory ? 1 : 0;
}

Boolean CFURLGetFSRef(CFURLRef url, FSRef* ref)
{
    CFURLObject const* object = URLObject(url);
    if (!object || !ref || !PathExists(object->path))
        return 0;
    // Storing can still fail after the existence check, so its result decides the return value.
    return StorePath(object->path, ref->path) ? 1 : 0;
}

CFBundleRef CFBundleCreate(CFAllocatorRef, CFURLRef bundleURL)
{
    CFURLObject const* object = URLObject(bundleURL);
    if (!object || !IsDirectoryPath(object->path))
        return nullptr;
    // A new object for each call, separate from the table of bundles found by identifier, so its
    // library handle is its own as well.
    auto* bundle = new CFBundleObject(object->path);
    // The return address must be taken in the exported function itself, where it lies in the
    // calling module. Taken in a helper, it would lead to this library instead.
    bundle->isProductBundle = object->path == FindProductBundle(__builtin_return_address(0));
    return reinterpret_cast<CFBundleRef>(static_cast<CFObject*>(bundle));
}

CFBundleRef CFBundleGetBundleWithIdentifier(CFStringRef bundleID)
{
    return Carbon::ProductBundleWithIdentifier(bundleID, __builtin_return_address(0));
}

} // extern "C"

// Takes the caller's address as a parameter so that other exported functions can pass on their own
// caller. The returned reference belongs to the table, so a caller that wants to release it must
// retain it first.
CFBundleRef Carbon::ProductBundleWithIdentifier(CFStringRef bundleID, void const* caller)
{
    if (!bundleID || StringOf(bundleID) != kOrvellaBundleIdentifier)
        return nullptr;
    std::string const path = FindProductBundle(caller);
    if (path.empty())
        return nullptr;
    // One bundle object per folder, kept for the life of the process, as the system does.
    static std::mutex s_mutex;
    // Allocated once and never deleted, so bundle references stay valid even while static objects
    // are destroyed at exit.
    static auto* const s_bundles = new std::map<std::string, CFBundleObject*>;
    std::lock_guard<std::mutex> lock(s_mutex);
    // A reference into the map: a missing folder gets a null entry, which the block below fills in
    // place.
    CFBundleObject*& bundle = (*s_bundles)[path];
    if (!bundle)
    {
        bundle = new CFBundleObject(path);
        bundle->isProductBundle = true;
    }
    return reinterpret_cast<CFBundleRef>(static_cast<CFObject*>(bundle));
}

extern "C" {

CFStringRef CFBundleGetIdentifier(CFBundleRef bundle)
{
    CFBundleObject* object = BundleObject(bundle);
    // The identifier is not read from the folder; a bundle not recognised as the product's has
    // none here.
    if (!object || !object->isProductBundle)
        return nullptr;
    // One shared string for all calls. The caller does not own it and must retain it before
    // releasing it.
    static CFStringRef const s_identifier = NewString(kOrvellaBundleIdentifier);
    return s_identifier;
}

CFURLRef CFBundleCopyBundleURL(CFBundleRef bundle)
{
    CFBundleObject* object = BundleObject(bundle);
    return object ? NewFileURL(object->path, true) : nullptr;
}

CFURLRef CFBundleCopyResourcesDirectoryURL(CFBundleRef bundle)
{
    CFBundleObject* object = BundleObject(bundle);
    // The folder is not checked, so a URL comes back even when the bundle has no resources.
    return object ? NewFileURL(object->path + "/Resources", true) : nullptr;
}

CFURLRef CFBundleCopyResourceURL(CFBundleRef bundle, CFStringRef resourceName, CFStringRef resourceType,
                                 CFStringRef subDirName)
{
    CFBundleObject* object = BundleObject(bundle);
    if (!object || !resourceName)
        return nullptr;
    std::string name = StringOf(resourceName);
    std::string const type = resourceType ? StringOf(resourceType) : std::string();
    std::string const subFolder = subDirName ? StringOf(subDirName) : std::string();
    if (!type.empty())
        name += "." + type;
    // Tested after the type is joined on, so a slash in the type is caught too. The subfolder must
    // be a single plain name as well.
    if (name.empty() || !IsPlainName(name) || (!subFolder.empty() && !IsPlainName(subFolder)))
        return nullptr;
    std::string path = object->path + "/Resources";
    if (!subFolder.empty())
        path += "/" + subFolder;
    // For "/x/P.plugin" with name "icon", type "png" and subfolder "en", this gives
    // "/x/P.plugin/Resources/en/icon.png".
    path += "/" + name;
    if (!PathExists(path))
        return nullptr;
    return NewFileURL(path, IsDirectoryPath(path));
}

void CarbonSetProductBundlePath(char const* bundleFolder)
{
    std::lock_guard<std::mutex> lock(g_bundleMutex);
    // Null clears the override and returns to the search by module. Bundles already in the table
    // are kept under their old paths.
    g_productBundleOverride = bundleFolder ? AbsolutePath(bundleFolder) : std::string();
}

} // extern "C"
