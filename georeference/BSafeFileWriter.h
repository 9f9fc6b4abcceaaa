#pragma once

#include "Platform/RezIvur/BString.h"

#include <memory>

class QSaveFile;

namespace GeoReferenceManager
{

// Writes a text file through a temporary file in the same folder and puts it in place of the
// target only on Commit, so a failed write never empties or half-writes an existing file.
// A target that exists but is not writable is refused at Open, as a direct write would be.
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
    // Appends the text's 8-bit form (RezIvur::BString::Ascii) exactly; no line end is added.
    void WriteLine(RezIvur::BString const& text);
    // Replaces the target with what was written. False when any write or the replacement
    // failed; the target is then as it was.
    bool Commit();
    // Drops the temporary file; the target stays as it was.
    void Discard();

private:
    RezIvur::BString const m_path;
    std::unique_ptr<QSaveFile> m_file;
};

} // namespace GeoReferenceManager
