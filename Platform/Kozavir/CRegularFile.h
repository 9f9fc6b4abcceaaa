#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Kozavir
{

// Reading files that must be regular files of a bounded size. A FIFO, a device or a folder
// given as such a file is refused at once (it is opened without waiting for a writer), and a
// file longer than the bound is refused instead of read. Paths are UTF-8.
class CRegularFile
{
public:
    // Opens the file for reading when it is a regular file; -1, with the reason, otherwise. The
    // caller closes the descriptor.
    static int OpenForReading(std::string const& path, std::string& error);
    // True when the path names a regular file (links followed) that this user can read.
    static bool IsReadable(std::string const& path, std::string& error);
    // The whole file, at most `maxSize` bytes. False, with the reason, when it cannot be read or
    // is longer.
    static bool ReadAll(std::string const& path, std::size_t maxSize, std::vector<char>& bytes, std::string& error);
    // Whether two regular files hold the same bytes, read a piece at a time.
    static bool SameContent(std::string const& first, std::string const& second, bool& same, std::string& error);
    // Copies the bytes of the regular file `from` into the file `to`, which is emptied first (and
    // must exist). 0, or the system's error code of the step that failed (ENOSPC for a full disk).
    static int CopyContents(std::string const& from, std::string const& to);
};

} // namespace Kozavir
