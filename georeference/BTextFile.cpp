/*
 * Reads or writes one file through a QFile, with m_mode recording which of the two is allowed.
 * Open picks the direction, and the line, offset and block operations check it through IsOpenFor,
 * so a call in the wrong mode does nothing and gives a neutral result. Close resets both the mode
 * and the QFile, after which the object can be opened again.
 */
#include "georeference/BTextFile.h"

#include "Platform/RezIvur/BRegularFile.h"

#include <QFile>
#include <QString>

#include <string>

#include <unistd.h>

namespace GeoReferenceManager
{
namespace
{
QString ToQString(RezIvur::BString const& path)
{
    return QString::fromStdWString(path.ToWString());
}
} // namespace

BTextFile::BTextFile(RezIvur::BString const& path) : m_path(path) {}

BTextFile::~BTextFile()
{
    Close();
}

bool BTextFile::Open(EFileMode const& mode)
{
    if (m_path.IsEmpty())
        return false;
    if (mode == kFileModeRead)
        return OpenForReading();
    if (mode != kFileModeWrite)
        return false;
    Close();
    m_mode = mode;
    m_file = std::make_unique<QFile>(ToQString(m_path));
    return m_file->open(QIODevice::WriteOnly | QIODevice::Truncate);
}

bool BTextFile::OpenForReading()
{
    // Only a regular file: a FIFO or a device would block the read or never end.
    std::string why;
    int const descriptor = RezIvur::BRegularFile::OpenForReading(m_path.ToUtf8(), why);
    if (descriptor < 0)
        return false;
    // The old file is closed only now, so a path that cannot be opened leaves an earlier open file
    // in use.
    Close();
    m_mode = kFileModeRead;
    m_file = std::make_unique<QFile>();
    // With AutoCloseHandle the QFile closes the descriptor once it has taken it over. After a
    // failed open it has not, so the descriptor is closed by hand below.
    if (m_file->open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return true;
    ::close(descriptor);
    return false;
}

void BTextFile::Close()
{
    m_mode = kFileModeClosed;
    if (!m_file)
        return;
    if (m_file->isOpen())
        m_file->close();
    m_file.reset();
}

bool BTextFile::IsOpenFor(EFileMode mode) const
{
    return m_file && m_file->isOpen() && m_mode == mode;
}

bool BTextFile::ReadLine(RezIvur::BString& line)
{
    if (!IsOpenFor(kFileModeRead) || m_file->atEnd())
        return false;
    std::string bytes;
    bytes.reserve(128);
    char c = 0;
    bool readAny = false;
    // The length is tested before getChar, so no byte is taken and then lost at the limit: a line
    // of 3000 bytes comes back as 2047 and then 953.
    while (static_cast<int>(bytes.size()) < kMaxLineBytes && m_file->getChar(&c))
    {
        readAny = true;
        if (c == '\n')
            break;
        if (c == '\r')
        {
            char next = 0;
            // Peeking leaves the byte after a lone CR in place, as it is the first of the next
            // line.
            if (m_file->peek(&next, 1) == 1 && next == '\n')
                m_file->getChar(&next);
            break;
        }
        bytes += c;
    }
    // Tells the end of the file from a blank line, which has read its line end and returns true
    // with empty text.
    if (!readAny)
        return false;
    line = RezIvur::BString::FromLatin1(bytes).Trimmed();
    return true;
}

void BTextFile::WriteLine(RezIvur::BString const& text)
{
    if (!IsOpenFor(kFileModeWrite))
        return;
    std::string const bytes = text.Ascii();
    m_file->write(bytes.data(), static_cast<qint64>(bytes.size()));
}

bool BTextFile::atEOF() const
{
    // A file not open for reading counts as ended, so a loop that runs until atEOF stops.
    if (!IsOpenFor(kFileModeRead))
        return true;
    return m_file->atEnd();
}

bool BTextFile::MoveTo(unsigned long offset)
{
    if (!IsOpenFor(kFileModeRead))
        return false;
    return m_file->seek(static_cast<qint64>(offset));
}

long BTextFile::Read(char* buffer, unsigned long size)
{
    if (!IsOpenFor(kFileModeRead) || buffer == nullptr || size == 0)
        return 0;
    return static_cast<long>(m_file->read(buffer, static_cast<qint64>(size)));
}

unsigned long BTextFile::GetLength() const
{
    if (!m_file)
        return 0;
    return static_cast<unsigned long>(m_file->size());
}

} // namespace GeoReferenceManager
