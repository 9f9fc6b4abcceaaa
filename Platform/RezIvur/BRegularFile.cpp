/*
 * Forwards file operations to Kozavir::CRegularFile with their arguments unchanged, and hands its
 * results back as they come. Nothing is checked or translated here, so the rules for paths, sizes
 * and error texts are those of that class. CopyContents takes no error string and returns just an
 * int.
 */
#include "Platform/RezIvur/BRegularFile.h"

#include "Platform/Kozavir/CRegularFile.h"

namespace RezIvur
{

int BRegularFile::OpenForReading(std::string const& path, std::string& error)
{
    return Kozavir::CRegularFile::OpenForReading(path, error);
}

bool BRegularFile::IsReadable(std::string const& path, std::string& error)
{
    return Kozavir::CRegularFile::IsReadable(path, error);
}

bool BRegularFile::ReadAll(std::string const& path, std::size_t maxSize, std::vector<char>& bytes, std::string& error)
{
    return Kozavir::CRegularFile::ReadAll(path, maxSize, bytes, error);
}

bool BRegularFile::SameContent(std::string const& first, std::string const& second, bool& same, std::string& error)
{
    return Kozavir::CRegularFile::SameContent(first, second, same, error);
}

int BRegularFile::CopyContents(std::string const& from, std::string const& to)
{
    return Kozavir::CRegularFile::CopyContents(from, to);
}

} // namespace RezIvur
