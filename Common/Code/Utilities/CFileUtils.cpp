#include "Common/Code/Utilities/CFileUtils.h"

#include <sys/stat.h>
#include <sys/time.h>

#include <QFile>
#include <QFileInfo>
#include <QObject>

#include "Common/Code/General/CExceptionUnknownEnum.h"
#include "Common/Code/Utilities/CFilePathUtils.h"

namespace Common
{
namespace Utilities
{
namespace
{
QString PathOf(CString const& path) { return static_cast<QString const&>(path); }

int Compare(std::int32_t aSeconds, std::int32_t aMicro, std::int32_t bSeconds, std::int32_t bMicro)
{
    if (aSeconds != bSeconds)
        return aSeconds < bSeconds ? -1 : 1;
    if (aMicro != bMicro)
        return aMicro < bMicro ? -1 : 1;
    return 0;
}

CString const& TemporaryStem()
{
    static CString const text("temp");
    return text;
}
} // namespace

CString const& CFileUtils::kWarningFileOverwrite()
{
    static CString const text(QObject::tr("The specified file already exists, do you want to replace it?"));
    return text;
}

int CFileUtils::GetFileType(CString const& path)
{
    QFileInfo const info(PathOf(path));
    if (path.isEmpty() || !info.exists())
        return eFileTypeNone;
    if (info.isDir())
        return eFileTypeFolder;
    return info.isFile() ? eFileTypeFile : eFileTypeNone;
}

bool CFileUtils::Exists(CString const& path) { return !path.isEmpty() && QFileInfo::exists(PathOf(path)); }

bool CFileUtils::CreateNewFile(CString const& path, char const* data, int size)
{
    if (path.isEmpty())
        return false;
    QFile file(PathOf(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    bool written = true;
    if (data && size > 0)
        written = file.write(data, size) == size;
    written = file.flush() && written;
    file.close();
    return written;
}

bool CFileUtils::RemoveFile(QString const& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return true;
    return QFile::remove(path);
}

long long CFileUtils::GetFileSize(CString const& path)
{
    QFileInfo const info(PathOf(path));
    return !path.isEmpty() && info.isFile() ? info.size() : 0;
}

unsigned int CFileUtils::LoadFile(CString const& path, char* buffer, unsigned int capacity)
{
    if (!buffer || capacity == 0 || path.isEmpty())
        return 0;
    QFile file(PathOf(path));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    qint64 const read = file.read(buffer, std::min<qint64>(file.size(), capacity));
    return read > 0 ? static_cast<unsigned int>(read) : 0;
}

CString CFileUtils::GetUniqueFileName(CString const& folder, CString const& fileName)
{
    CString base(folder.isEmpty() ? QString() : folder + QLatin1Char('/'));
    CString extension;
    CString candidate;
    int counter = 0;
    if (!fileName.isEmpty())
    {
        extension = CFilePathUtils::GetFileExtension(fileName);
        base.append(CFilePathUtils::GetBaseFileName(fileName));
        candidate = extension.isEmpty() ? base : CString(base + QLatin1Char('.') + extension);
    }
    else
    {
        base.append(TemporaryStem());
        candidate = CString(base + QLatin1Char('0'));
        counter = 1;
    }
    while (Exists(candidate))
    {
        candidate = CString(base + QString::number(counter));
        if (!extension.isEmpty())
            candidate.append(QLatin1Char('.') + extension);
        ++counter;
    }
    return candidate;
}

bool CFileUtils::GetTimeInfo(CString const& path, SFileTimeData& times)
{
    struct stat info;
    if (path.isEmpty() || ::stat(path.toUtf8().constData(), &info) != 0)
        return false;
    times.accessSeconds = static_cast<std::int32_t>(info.st_atim.tv_sec);
    times.accessMicroseconds = static_cast<std::int32_t>(info.st_atim.tv_nsec / 1000);
    times.modificationSeconds = static_cast<std::int32_t>(info.st_mtim.tv_sec);
    times.modificationMicroseconds = static_cast<std::int32_t>(info.st_mtim.tv_nsec / 1000);
    return true;
}

bool CFileUtils::SetTimeInfo(CString const& path, SFileTimeData const& times)
{
    if (path.isEmpty())
        return false;
    timeval const values[2] = {{times.accessSeconds, times.accessMicroseconds},
                               {times.modificationSeconds, times.modificationMicroseconds}};
    return ::utimes(path.toUtf8().constData(), values) == 0;
}

int CFileUtils::CompareTimeInfo(SFileTimeData const& a, SFileTimeData const& b, EFileTime which)
{
    switch (which)
    {
    case eFileTimeAccess:
        return Compare(a.accessSeconds, a.accessMicroseconds, b.accessSeconds, b.accessMicroseconds);
    case eFileTimeDefault:
    case eFileTimeModification:
        return Compare(a.modificationSeconds, a.modificationMicroseconds, b.modificationSeconds,
                       b.modificationMicroseconds);
    }
    throw CExceptionUnknownEnum(CEXCEPTION_LOCATION);
}

bool GetFileTimeInfo(CString const& path, SFileTimeData& times) { return CFileUtils::GetTimeInfo(path, times); }

bool SetFileTimeInfo(CString const& path, SFileTimeData const& times) { return CFileUtils::SetTimeInfo(path, times); }

} // namespace Utilities
} // namespace Common
