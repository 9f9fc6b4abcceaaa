/*
 * Turns registry entries into bytes and back, and moves those bytes to and from disk. Saving goes
 * through Encode and SaveEncoded, which replaces the file only at Commit. Loading goes through
 * Read, which separates a file that couldn't be read from one that was read but failed Decode; the
 * second kind is what KeepAside is for. Encode and Decode must change together, since the layout
 * has no field names or padding to recover from a mismatch.
 */
#include "Host/Engine/CRegistryFile.h"

#include "Host/Engine/CDescriptorCodec.h"
#include "Platform/RezIvur/BFileReplacement.h"
#include "Platform/RezIvur/BRegularFile.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Host
{
namespace
{
constexpr char kTag[8] = {'O', 'R', 'V', 'R', 'E', 'G', '0', '1'};

// Writes the lowest byte first on any machine, so 0x01020304 becomes 04 03 02 01. GetU32 reads the
// same order.
void PutU32(std::vector<char>& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

bool GetU32(char const* data, std::size_t size, std::size_t& at, uint32_t& value)
{
    // Subtracting avoids the overflow that at + 4 could have, but needs at to be no greater than
    // size. Decode keeps this by moving at only past bytes it has checked.
    if (size - at < 4)
        return false;
    value = 0;
    // The step through unsigned char matters where char is signed: a byte 0x80 would otherwise
    // widen to 0xFFFFFF80 and set the bits of the higher bytes.
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(static_cast<unsigned char>(data[at + static_cast<std::size_t>(i)])) << (8 * i);
    at += 4;
    return true;
}

std::string FolderOf(std::string const& path)
{
    std::size_t const slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // A file directly under the root, such as "/x", has its slash at 0; cutting there would give
    // an empty folder name.
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

std::string CRegistryFile::PathIn(std::string const& folder)
{
    if (folder.empty())
        return kFileName;
    return folder.back() == '/' ? folder + kFileName : folder + "/" + kFileName;
}

std::vector<char> CRegistryFile::Encode(Entries const& entries)
{
    std::vector<char> bytes(kTag, kTag + sizeof kTag);
    PutU32(bytes, static_cast<uint32_t>(entries.size()));
    for (auto const& [key, descriptor] : entries)
    {
        PutU32(bytes, static_cast<uint32_t>(key.size()));
        bytes.insert(bytes.end(), key.begin(), key.end());
        std::vector<char> const flat = CDescriptorCodec::Flatten(descriptor);
        PutU32(bytes, static_cast<uint32_t>(flat.size()));
        bytes.insert(bytes.end(), flat.begin(), flat.end());
    }
    return bytes;
}

std::optional<CRegistryFile::Entries> CRegistryFile::Decode(char const* data, std::size_t size)
{
    if (data == nullptr || size < sizeof kTag || std::memcmp(data, kTag, sizeof kTag) != 0)
        return std::nullopt;
    std::size_t at = sizeof kTag;
    uint32_t count = 0;
    if (!GetU32(data, size, at, count))
        return std::nullopt;
    Entries entries;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t keyLength = 0;
        // The tests run left to right: the length must be read before it is compared, and the
        // remaining size is checked before the key's bytes are touched.
        if (!GetU32(data, size, at, keyLength) || keyLength > kMaxKeyLength || size - at < keyLength)
            return std::nullopt;
        std::string key(data + at, keyLength);
        at += keyLength;
        uint32_t flatLength = 0;
        if (!GetU32(data, size, at, flatLength) || size - at < flatLength)
            return std::nullopt;
        std::optional<CDescriptor> descriptor = CDescriptorCodec::Unflatten(data + at, flatLength);
        if (!descriptor)
            return std::nullopt;
        at += flatLength;
        entries.emplace_back(std::move(key), std::move(*descriptor));
    }
    // Bytes left over after the counted entries mean the count and the contents disagree, so the
    // whole file is refused.
    if (at != size)
        return std::nullopt;
    return entries;
}

CRegistryFile::ELoad CRegistryFile::Read(std::string const& path, Entries& entries)
{
    entries.clear();
    struct stat info = {};
    // Only a missing file or folder counts as an empty registry. Other failures of stat, such as
    // denied access, go on to ReadAll, so they aren't taken for a first start with nothing saved.
    if (::stat(path.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR))
        return ELoad::eLoaded;
    std::vector<char> bytes;
    std::string error;
    if (!RezIvur::BRegularFile::ReadAll(path, kMaxFileSize, bytes, error))
        return ELoad::eUnreadable;
    std::optional<Entries> decoded = Decode(bytes.data(), bytes.size());
    if (!decoded)
        return ELoad::eCorrupt;
    // Filled only once everything has decoded, so after a failure the caller holds the empty list
    // from the clear above, not part of a file.
    entries = std::move(*decoded);
    return ELoad::eLoaded;
}

bool CRegistryFile::Load(std::string const& path, Entries& entries)
{
    return Read(path, entries) == ELoad::eLoaded;
}

std::string CRegistryFile::KeepAside(std::string const& path)
{
    for (int number = 0; number < 1000; ++number)
    {
        std::string const aside = path + ".bad" + (number == 0 ? std::string() : "." + std::to_string(number));
        // Both only succeed where no file has the name, so an earlier file kept aside stays.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
            return aside;
        // EINVAL is how a file system without RENAME_NOREPLACE answers. A hard link also refuses a
        // taken name, so it stands in for the rename, with the old name removed afterwards. If
        // link fails, the test below sees link's errno.
        if (errno == EINVAL && ::link(path.c_str(), aside.c_str()) == 0)
        {
            ::unlink(path.c_str());
            return aside;
        }
        // Only a taken name is worth another number; any other error would be the same for the
        // next one.
        if (errno != EEXIST)
            return {};
    }
    return {};
}

bool CRegistryFile::Save(std::string const& path, Entries const& entries, std::string& error)
{
    return SaveEncoded(path, Encode(entries), error);
}

bool CRegistryFile::SaveEncoded(std::string const& path, std::vector<char> const& bytes, std::string& error)
{
    std::string const folder = FolderOf(path);
    // Makes the last folder of the path only; a missing parent is an error. An existing folder
    // keeps the permissions it has.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    {
        error = "cannot make the folder " + folder + ": " + std::strerror(errno);
        return false;
    }
    RezIvur::BFileReplacement file(path, 0600); // the user's settings are the user's alone
    if (!file.Open(error))
        return false;
    if (!file.Write(bytes.data(), bytes.size()))
    {
        error = "cannot write " + path;
        return false;
    }
    return file.Commit(error);
}

bool CRegistryFile::Save(std::string const& path, Entries const& entries)
{
    std::string ignored;
    return Save(path, entries, ignored);
}

} // namespace Host
