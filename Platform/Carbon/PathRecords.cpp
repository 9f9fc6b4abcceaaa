/*
 * Turns path texts into absolute, cleaned form, asks the file system about them, and moves them in
 * and out of fixed-size record fields. AbsolutePath works on the text alone, apart from reading
 * the current folder for relative paths. ParentPath and LastComponent expect its output, with no
 * trailing separator.
 */
#include "Platform/Carbon/PathRecords.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace Carbon
{
namespace
{
std::string CurrentFolder()
{
    std::vector<char> buffer(4096);
    if (!getcwd(buffer.data(), buffer.size()))
        return "/";
    return buffer.data();
}

// Resolves "." and ".." and doubled separators textually, without following links.
std::string CleanAbsolute(std::string const& path)
{
    // Each part is pushed, skipped or, for "..", removes the part before it. "/a/./b//../c" pushes
    // a and b, drops b again and pushes c, giving "/a/c".
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size())
    {
        std::size_t const slash = path.find('/', start);
        std::size_t const end = slash == std::string::npos ? path.size() : slash;
        std::string const part = path.substr(start, end - start);
        if (part == "..")
        {
            // At the root there is nothing to remove, so "/../a" becomes "/a".
            if (!parts.empty())
                parts.pop_back();
        }
        else if (!part.empty() && part != ".")
        {
            parts.push_back(part);
        }
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    std::string out;
    for (std::string const& part : parts)
        out += "/" + part;
    return out.empty() ? "/" : out;
}
} // namespace

std::string AbsolutePath(std::string const& path)
{
    if (path.empty())
        return std::string();
    if (path[0] == '/')
        return CleanAbsolute(path);
    return CleanAbsolute(CurrentFolder() + "/" + path);
}

bool PathExists(std::string const& path)
{
    struct stat info;
    // stat follows links, so a link whose target is gone counts as not existing.
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

bool IsDirectoryPath(std::string const& path)
{
    struct stat info;
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsRegularFilePath(std::string const& path)
{
    struct stat info;
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string ParentPath(std::string const& absolutePath)
{
    std::size_t const slash = absolutePath.rfind('/');
    // The root has no parent and gives an empty text, which lets a loop climbing upwards end.
    if (slash == std::string::npos || absolutePath == "/")
        return std::string();
    // "/a/b" gives "/a", while "/a" gives "/" rather than an empty text.
    return slash == 0 ? "/" : absolutePath.substr(0, slash);
}

std::string LastComponent(std::string const& absolutePath)
{
    std::size_t const slash = absolutePath.rfind('/');
    return slash == std::string::npos ? absolutePath : absolutePath.substr(slash + 1);
}

bool StorePath(std::string const& path, char (&field)[kCarbonPathMax])
{
    // A path of exactly kCarbonPathMax bytes is refused too, since the terminating zero needs the
    // last byte. The field is untouched on failure.
    if (path.size() >= kCarbonPathMax)
        return false;
    std::memset(field, 0, kCarbonPathMax);
    std::memcpy(field, path.data(), path.size());
    return true;
}

// The length is bounded by the field, so one filled to the end without a zero is not read past.
std::string LoadPath(char const (&field)[kCarbonPathMax]) { return std::string(field, strnlen(field, kCarbonPathMax)); }

} // namespace Carbon
