#include "Host/Engine/CRegistryFile.h"

#include "Host/Engine/CDescriptorCodec.h"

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

void PutU32(std::vector<char>& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

bool GetU32(char const* data, std::size_t size, std::size_t& at, uint32_t& value)
{
    if (size - at < 4)
        return false;
    value = 0;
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
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteAll(int descriptor, std::vector<char> const& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size())
    {
        ssize_t const written = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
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
    if (at != size)
        return std::nullopt;
    return entries;
}

bool CRegistryFile::Load(std::string const& path, Entries& entries)
{
    entries.clear();
    int const descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return errno == ENOENT || errno == ENOTDIR;
    struct stat info = {};
    bool ok = ::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) && static_cast<std::size_t>(info.st_size) <= kMaxFileSize;
    std::vector<char> bytes;
    if (ok)
    {
        bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (ok && done < bytes.size())
        {
            ssize_t const got = ::read(descriptor, bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR)
                continue;
            ok = got > 0;
            if (ok)
                done += static_cast<std::size_t>(got);
        }
    }
    ::close(descriptor);
    if (!ok)
        return false;
    std::optional<Entries> decoded = Decode(bytes.data(), bytes.size());
    if (!decoded)
        return false;
    entries = std::move(*decoded);
    return true;
}

bool CRegistryFile::Save(std::string const& path, Entries const& entries)
{
    std::string const folder = FolderOf(path);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    std::string temporary = path + ".XXXXXX";
    int const descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0)
        return false;
    bool const written = WriteAll(descriptor, Encode(entries)) && ::fsync(descriptor) == 0;
    bool const closed = ::close(descriptor) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), path.c_str()) != 0)
    {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace Host
