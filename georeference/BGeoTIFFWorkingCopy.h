#pragma once

#include "Platform/RezIvur/BString.h"

#include <memory>
#include <string>

namespace RezIvur
{
class BFileSizeSignalBlock;
}

namespace GeoReferenceManager
{

// A private copy of a TIFF beside it, for writing georeferencing that must land all at once:
// the copy replaces the file only on Commit, and is removed when it is not committed. The
// file's permission bits are kept; a symbolic link is followed, so the file it names is the one
// replaced. While the copy exists, writes of this thread past the file-size limit fail instead of
// ending the process, so the copy is removed and the failure reported (the copy is made, written
// and committed or dropped on one thread).
class BGeoTIFFWorkingCopy
{
public:
    explicit BGeoTIFFWorkingCopy(RezIvur::BString const& file);
    ~BGeoTIFFWorkingCopy();
    BGeoTIFFWorkingCopy(BGeoTIFFWorkingCopy const&) = delete;
    BGeoTIFFWorkingCopy& operator=(BGeoTIFFWorkingCopy const&) = delete;

    // False when the file is not a regular file that may be written (IsRefused), or no copy can
    // be made (a full disk, for one); GetError says why.
    bool Create();
    RezIvur::BString const& GetPath() const { return m_copyPath; }
    // Renames the copy over the file; false (and the file as it was) when that fails.
    bool Commit();
    void Discard() noexcept;

    bool IsRefused() const { return m_refused; }
    std::string const& GetError() const { return m_error; }
    // Why a write into the copy that GDAL reported as failed did fail, when the file system shows
    // it (no room left, the file-size limit reached); empty otherwise.
    std::string DescribeWriteFailure() const;

private:
    RezIvur::BString m_file;
    std::string m_target;
    RezIvur::BString m_copyPath;
    bool m_exists = false;
    bool m_refused = false;
    std::string m_error;
    int m_listed = -1; // in RezIvur::BTemporaryFiles
    std::unique_ptr<RezIvur::BFileSizeSignalBlock> m_sizeSignal;
};

} // namespace GeoReferenceManager
