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

// A working copy of a TIFF for writing georeferencing that must land all at once. GDAL reads and
// writes the copy by the name GetPath gives; what it writes is held in memory, and the file itself
// is touched only on Commit, so a copy that is not committed leaves the file byte for byte as it
// was. A large file whose edit only adds to its end and points its header at the new directory
// (what GDAL does when it rewrites the tags) is committed where it lies: the additions are
// written and synced first and the header's pointer last, in one write of a few bytes, so the
// file is the old TIFF or the new one at every moment, and a failure cuts it back to its old
// length. Any other edit, a small file or a file with other hard links is written out whole
// beside the file, synced and renamed over it. The file's permission bits are kept; a symbolic
// link is followed, so the file it names is the one replaced. While the copy exists, writes of
// this thread past the file-size limit fail instead of ending the process, so the failure is
// reported (the copy is made, written and committed or dropped on one thread).
class BGeoTIFFWorkingCopy
{
public:
    explicit BGeoTIFFWorkingCopy(RezIvur::BString const& file);
    ~BGeoTIFFWorkingCopy();
    BGeoTIFFWorkingCopy(BGeoTIFFWorkingCopy const&) = delete;
    BGeoTIFFWorkingCopy& operator=(BGeoTIFFWorkingCopy const&) = delete;

    // False when the file is not a regular file that may be written, in a folder that may be
    // written (IsRefused), or cannot be opened; GetError says why.
    bool Create();
    RezIvur::BString const& GetPath() const { return m_copyPath; }
    // Puts the edited copy in place of the file; false (and the file as it was) when that fails.
    bool Commit();
    // Whether the name is that of a working copy that exists now (GDAL may open no other /vsi name).
    static bool IsWorkingCopyName(std::string const& name);
    // Files at least this large are committed where they lie when the edit allows it.
    static constexpr unsigned long long kEditInPlaceBytes = 1024 * 1024;
    void Discard() noexcept;

    bool IsRefused() const { return m_refused; }
    std::string const& GetError() const { return m_error; }
    // Why a write into the copy that GDAL reported as failed did fail, when the file system shows
    // it (no room left, the file-size limit reached); empty otherwise.
    std::string DescribeWriteFailure() const;

    struct SEdits;

private:
    bool CommitInPlace(SEdits& edits, bool& done);
    bool CommitWhole(SEdits& edits);

    RezIvur::BString m_file;
    std::string m_target;
    RezIvur::BString m_copyPath;
    bool m_refused = false;
    std::string m_error;
    std::shared_ptr<SEdits> m_edits;
    std::unique_ptr<RezIvur::BFileSizeSignalBlock> m_sizeSignal;
};

} // namespace GeoReferenceManager
