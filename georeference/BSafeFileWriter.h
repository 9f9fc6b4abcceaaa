#pragma once

#include "Platform/RezIvur/BString.h"

#include <memory>
#include <string>

namespace RezIvur
{
class BFileReplacement;
}

namespace GeoReferenceManager
{

// Writes a text file through a temporary file in the same folder and puts it in place of the
// target only on Commit, when every write succeeded and the file is synced to disk, so a failed
// write (a full disk, a file-size limit) never empties or half-writes an existing file. A target
// that exists and is not a regular file (or a link to one), or is read-only, is refused at Open
// before anything is written.
class BSafeFileWriter
{
public:
    explicit BSafeFileWriter(RezIvur::BString const& path);
    ~BSafeFileWriter(); // discards whatever was not committed
    BSafeFileWriter(BSafeFileWriter const&) = delete;
    BSafeFileWriter& operator=(BSafeFileWriter const&) = delete;

    // Creates the temporary file; the target is not touched.
    bool Open();
    bool IsOpen() const;
    // Appends the text's 8-bit form (RezIvur::BString::Ascii) exactly; no line end is added. A
    // failed write is kept and makes Commit fail.
    void WriteLine(RezIvur::BString const& text);
    // Replaces the target with what was written. False when any write, the sync or the
    // replacement failed; the target is then as it was and no temporary file is left.
    bool Commit();
    // Drops the temporary file; the target stays as it was.
    void Discard();
    // Why Open or Commit failed last.
    std::string const& GetError() const { return m_error; }
    // The text, then why Open or Commit failed last, as the end of a sentence.
    RezIvur::BString WithCause(RezIvur::BString const& text) const;

private:
    RezIvur::BString const m_path;
    std::unique_ptr<RezIvur::BFileReplacement> m_file;
    std::string m_error;
};

} // namespace GeoReferenceManager
