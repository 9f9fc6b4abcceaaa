/*
 * Answers file-system queries and splits or joins path strings. The existence tests and
 * CompletePath use the error-code forms of std::filesystem, so a failed lookup becomes false or a
 * fallback instead of a filesystem exception. The splitting helpers work on the text alone, with
 * '/' as the only separator, and GetExtension and GetBaseName both build on GetFileName.
 */
#include "Platform/RezIvur/BFileUtilities.h"

#include <filesystem>
#include <system_error>

namespace RezIvur
{
namespace
{
std::filesystem::path ToPath(BString const& path)
{
    return std::filesystem::path(path.ToUtf8());
}

BString FromPath(std::filesystem::path const& path)
{
    return BString(path.string());
}
} // namespace

bool BFileUtilities::Exists(BString const& path)
{
    if (path.IsEmpty())
        return false;
    std::error_code error;
    return std::filesystem::exists(ToPath(path), error);
}

bool BFileUtilities::IsFile(BString const& path)
{
    if (path.IsEmpty())
        return false;
    std::error_code error;
    return std::filesystem::is_regular_file(ToPath(path), error);
}

bool BFileUtilities::IsFolder(BString const& path)
{
    if (path.IsEmpty())
        return false;
    std::error_code error;
    return std::filesystem::is_directory(ToPath(path), error);
}

BString BFileUtilities::CompletePath(BString const& path)
{
    if (path.IsEmpty())
        return BString();
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(ToPath(path), error);
    if (error)
        absolute = ToPath(path);
    // Normalising is purely textual: "/data/x/../a.tif" becomes "/data/a.tif" without a look at
    // the disk, so symbolic links are not resolved.
    return FromPath(absolute.lexically_normal());
}

BString BFileUtilities::GetExtension(BString const& path)
{
    // Cutting to the file name first keeps a folder's dot from counting: "/v1.2/readme" has no
    // extension.
    BString const name = GetFileName(path);
    std::size_t const dot = name.rfind(L'.');
    if (dot == std::wstring::npos)
        return BString();
    return BString(name.substr(dot));
}

BString BFileUtilities::GetFileName(BString const& path)
{
    std::size_t const slash = path.find_last_of(L'/');
    if (slash == std::wstring::npos)
        return path;
    return BString(path.substr(slash + 1));
}

BString BFileUtilities::GetBaseName(BString const& path)
{
    BString const name = GetFileName(path);
    std::size_t const dot = name.rfind(L'.');
    if (dot == std::wstring::npos)
        return name;
    // Only the last dot counts: "a.tar.gz" gives "a.tar", and ".profile" gives an empty name.
    return BString(name.substr(0, dot));
}

BString BFileUtilities::GetFolder(BString const& path)
{
    std::size_t const slash = path.find_last_of(L'/');
    if (slash == std::wstring::npos)
        return BString();
    // For "/a.tif" the slash is itself the folder; cutting before it would give the empty result
    // that means no folder.
    if (slash == 0)
        return BString(L"/");
    return BString(path.substr(0, slash));
}

BString BFileUtilities::Join(BString const& folder, BString const& name)
{
    if (folder.IsEmpty())
        return name;
    if (folder.EndsWith(BString(L"/")))
        return folder + name;
    return folder + L"/" + name;
}

} // namespace RezIvur
