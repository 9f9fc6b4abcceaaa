#pragma once

#include "Platform/RezIvur/BString.h"

#include <cstdint>
#include <memory>

class QFile;

namespace GeoReferenceManager
{

enum EFileMode : std::int32_t
{
    kFileModeClosed = -1,
    kFileModeRead = 1,  // the file must already exist and be a regular file
    kFileModeWrite = 2, // the file is created, or emptied when it exists
};

// One text file, opened either for reading line by line or for writing.
// Failures show only in results; nothing is thrown.
class BTextFile
{
public:
    // Longest piece of a line handed out by one ReadLine call, in bytes.
    static constexpr int kMaxLineBytes = 2047;

    explicit BTextFile(RezIvur::BString const& path);
    ~BTextFile();
    BTextFile(BTextFile const&) = delete;
    BTextFile& operator=(BTextFile const&) = delete;

    bool Open(EFileMode const& mode);
    void Close();

    // The next line without its line end and trimmed of surrounding white space. LF, CR LF
    // and a lone CR each end a line; a longer line comes back in pieces of kMaxLineBytes.
    bool ReadLine(RezIvur::BString& line);
    // Writes the text's 8-bit form exactly; no line end is added.
    void WriteLine(RezIvur::BString const& text);
    bool atEOF() const;

    bool MoveTo(unsigned long offset);
    long Read(char* buffer, unsigned long size);
    unsigned long GetLength() const;

    RezIvur::BString const& GetPath() const { return m_path; }

private:
    bool OpenForReading();
    bool IsOpenFor(EFileMode mode) const;

    RezIvur::BString const m_path;
    EFileMode m_mode = kFileModeClosed;
    std::unique_ptr<QFile> m_file;
};

} // namespace GeoReferenceManager
