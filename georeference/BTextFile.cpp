#include "georeference/BTextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <string>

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
    QString const path = ToQString(m_path);
    QIODevice::OpenMode flags;
    if (mode == kFileModeRead)
    {
        QFileInfo const info(path);
        if (!info.exists() || info.isDir())
            return false;
        flags = QIODevice::ReadOnly;
    }
    else if (mode == kFileModeWrite)
    {
        flags = QIODevice::WriteOnly | QIODevice::Truncate;
    }
    else
    {
        return false;
    }
    Close();
    m_mode = mode;
    m_file = std::make_unique<QFile>(path);
    return m_file->open(flags);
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
    while (static_cast<int>(bytes.size()) < kMaxLineBytes && m_file->getChar(&c))
    {
        readAny = true;
        if (c == '\n')
            break;
        if (c == '\r')
        {
            char next = 0;
            if (m_file->peek(&next, 1) == 1 && next == '\n')
                m_file->getChar(&next);
            break;
        }
        bytes += c;
    }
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
