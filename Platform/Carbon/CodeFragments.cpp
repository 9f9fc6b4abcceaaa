/*
 * Opens shared libraries as code fragments, but refuses files outside the installation folder.
 * GetDiskFragment resolves the file's real path, compares it with the folder from
 * InstallationFolder and wraps the dlopen handle in a heap Connection. FindSymbol reads that
 * Connection and CloseConnection frees it, so an ID must not be used after closing.
 */
#include "Platform/Carbon/CodeFragments.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include <cstring>
#include <mutex>
#include <string>

#include "Platform/Carbon/CFObjects.h"
#include "Platform/Carbon/PathRecords.h"

namespace
{
struct Connection
{
    void* library;
};

std::mutex g_folderMutex;
std::string g_installationOverride;

// Needs an existing path; anything that cannot be resolved becomes empty, which IsInside then
// refuses.
std::string RealPath(std::string const& path)
{
    char resolved[PATH_MAX];
    if (path.empty() || !::realpath(path.c_str(), resolved))
        return std::string();
    return resolved;
}

// The override wins; otherwise the folder is the parent of the product bundle found from the
// module containing caller. That address must therefore come from the code that asked, not from a
// helper here.
std::string InstallationFolder(void const* caller)
{
    {
        std::lock_guard<std::mutex> lock(g_folderMutex);
        if (!g_installationOverride.empty())
            return RealPath(g_installationOverride);
    }
    CFStringRef const id = Carbon::NewString(kOrvellaBundleIdentifier);
    CFBundleRef const bundle = Carbon::ProductBundleWithIdentifier(id, caller);
    // Just the identifier string is released. The bundle is borrowed from a process-wide table.
    CFRelease(id);
    if (!bundle)
        return std::string();
    return RealPath(Carbon::ParentPath(Carbon::BundleObject(bundle)->path));
}

// Links are resolved first, so a link inside the folder cannot point outside it.
bool IsInside(std::string const& file, std::string const& folder)
{
    if (file.empty() || folder.empty())
        return false;
    // The added slash stops sibling matches: "/a/b" must not accept "/a/bc/x.so".
    std::string const prefix = folder == "/" ? folder : folder + "/";
    return file.compare(0, prefix.size(), prefix) == 0;
}

void SetMessage(Str255 errMessage, char const* text)
{
    if (!errMessage)
        return;
    // A Str255 holds a length byte and up to 255 characters, so longer text is cut. There is no
    // terminating zero.
    std::size_t const n = text ? strnlen(text, 255) : 0;
    errMessage[0] = static_cast<unsigned char>(n);
    if (n > 0)
        std::memcpy(errMessage + 1, text, n);
}
} // namespace

extern "C" {

OSErr GetDiskFragment(FSSpec const* file, UInt32 offset, UInt32 length, ConstStr63Param, CFragLoadOptions options,
                      CFragConnectionID* connID, Ptr* mainAddr, Str255 errMessage)
{
    // Outputs are cleared before any check, so an early return leaves no stale connection, address
    // or message.
    if (connID)
        *connID = nullptr;
    if (mainAddr)
        *mainAddr = nullptr;
    SetMessage(errMessage, nullptr);
    if (!file || !connID || offset != 0 || length != 0)
        return paramErr;
    std::string const path = RealPath(Carbon::LoadPath(file->path));
    if (path.empty())
        return fnfErr;
    if (!Carbon::IsRegularFilePath(path) || !IsInside(path, InstallationFolder(__builtin_return_address(0))))
    {
        SetMessage(errMessage, "not inside the installation folder");
        return cfragNoLibraryErr;
    }
    // A private copy keeps its symbols to itself; other options make them available to libraries
    // loaded later.
    int const mode = options == kPrivateCFragCopy ? (RTLD_NOW | RTLD_LOCAL) : (RTLD_NOW | RTLD_GLOBAL);
    void* library = ::dlopen(path.c_str(), mode);
    if (!library)
    {
        SetMessage(errMessage, ::dlerror());
        return cfragFragmentFormatErr;
    }
    *connID = reinterpret_cast<CFragConnectionID>(new Connection{library});
    return noErr;
}

OSErr FindSymbol(CFragConnectionID connID, ConstStr255Param symName, Ptr* symAddr, CFragSymbolClass* symClass)
{
    if (symAddr)
        *symAddr = nullptr;
    if (!connID)
        return cfragConnectionIDErr;
    if (!symName || !symAddr || symName[0] == 0)
        return paramErr;
    std::string const name(reinterpret_cast<char const*>(symName + 1), symName[0]);
    // dlsym stops at a zero byte, so a name containing one would silently match a shorter symbol.
    if (name.find('\0') != std::string::npos)
        return cfragNoSymbolErr;
    auto* connection = reinterpret_cast<Connection*>(connID);
    ::dlerror();
    void* address = ::dlsym(connection->library, name.c_str());
    if (!address)
        return cfragNoSymbolErr;
    *symAddr = static_cast<Ptr>(address);
    if (symClass)
        *symClass = kCodeCFragSymbol;
    return noErr;
}

OSErr CloseConnection(CFragConnectionID* connID)
{
    if (!connID || !*connID)
        return cfragConnectionIDErr;
    auto* connection = reinterpret_cast<Connection*>(*connID);
    ::dlclose(connection->library);
    delete connection;
    *connID = nullptr;
    return noErr;
}

void CarbonSetInstallationFolder(char const* folder)
{
    std::lock_guard<std::mutex> lock(g_folderMutex);
    // Stored as an absolute path, so a later change of working directory does not move it.
    g_installationOverride = folder ? Carbon::AbsolutePath(folder) : std::string();
}

} // extern "C"
