#pragma once

#include "Host/Engine/CDescriptor.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Host
{

// The file in the settings folder that keeps the registry's persistent entries across restarts:
// a tag, the entry count, then each key and its flattened descriptor, every length checked on
// reading. Written to a new file beside it, then renamed over it, so a failed save leaves the
// previous file whole.
class CRegistryFile
{
public:
    using Entries = std::vector<std::pair<std::string, CDescriptor>>;

    static constexpr char const kFileName[] = "DescriptorRegistry.dat";
    static constexpr std::size_t kMaxFileSize = 64u * 1024u * 1024u;
    static constexpr std::size_t kMaxKeyLength = 4096;

    // The file of a settings folder.
    static std::string PathIn(std::string const& folder);

    enum class ELoad
    {
        eLoaded,     // read (a missing file or folder gives no entries)
        eUnreadable, // not opened or not read whole: left where it is
        eCorrupt,    // read, and not a whole registry file
    };

    // The file's entries. Anything but a regular file of at most kMaxFileSize bytes is not read.
    static ELoad Read(std::string const& path, Entries& entries);
    // A missing file (or folder) gives no entries; false (and no entries) when the file cannot be read or is
    // not a whole registry file.
    static bool Load(std::string const& path, Entries& entries);
    // Renames a corrupt file out of the way, to path.bad or, when that is taken, the first free
    // path.bad.N, never over an earlier one. The new name, or empty when it could not be moved.
    static std::string KeepAside(std::string const& path);
    // Creates the folder (for the user only) when it is missing. False, with the reason, when nothing
    // could be written.
    static bool Save(std::string const& path, Entries const& entries, std::string& error);
    static bool Save(std::string const& path, Entries const& entries);
    // Writes bytes made by Encode as the file, the same way as Save.
    static bool SaveEncoded(std::string const& path, std::vector<char> const& bytes, std::string& error);

    static std::vector<char> Encode(Entries const& entries);
    static std::optional<Entries> Decode(char const* data, std::size_t size);
};

} // namespace Host
