#include "Common/Code/Utilities/CFilePathUtils.h"

#include <stdlib.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <vector>

#include "Common/Code/Utilities/CFileFilterTokenizer.h"
#include "Common/Code/Utilities/FileConstants.h"
#include "Common/Code/Utilities/MacFileFunctions.h"

namespace Common
{
namespace Utilities
{
namespace
{
constexpr unsigned long kMaxTempFolderCharacters = 1023;
constexpr char kUniquePattern[] = "XXXXXX";

qsizetype LastSeparator(QString const& path)
{
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

QRegularExpression const& InvalidFileNamePattern()
{
    static QRegularExpression const pattern(QStringLiteral("\\[\\w*\\]|\\\\|\\/|\\?|\\||\\*|\\\"|\\:|\\<|\\>"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

QString WithoutSeparators(QString text) { return text.remove(QLatin1Char('/')).remove(QLatin1Char('\\')); }
} // namespace

CString CFilePathUtils::GetFolder(CString const& path)
{
    qsizetype const at = LastSeparator(path);
    return at < 0 ? CString() : CString(path.left(at));
}

CString CFilePathUtils::GetFileName(CString const& path)
{
    qsizetype const at = LastSeparator(path);
    return at < 0 ? path : CString(path.mid(at + 1));
}

CString CFilePathUtils::GetBaseFileName(CString const& path)
{
    CString const name = GetFileName(path);
    qsizetype const dot = name.lastIndexOf(QLatin1Char(kExtensionSeparator));
    return dot < 0 ? name : CString(name.left(dot));
}

CString CFilePathUtils::GetFileExtension(CString const& path)
{
    CString const name = GetFileName(path);
    qsizetype const dot = name.lastIndexOf(QLatin1Char(kExtensionSeparator));
    return dot < 0 ? CString() : CString(name.mid(dot + 1));
}

CString CFilePathUtils::GetBaseFilePath(CString const& path)
{
    qsizetype const dot = path.lastIndexOf(QLatin1Char(kExtensionSeparator));
    return dot < 0 ? CString() : CString(path.left(dot));
}

CString CFilePathUtils::GetPathWithoutExtension(CString const& path)
{
    return GetFileName(path).contains(QLatin1Char(kExtensionSeparator)) ? GetBaseFilePath(path) : path;
}

CString CFilePathUtils::GetCanonicPath(CString const& path) { return CString(QString(path).remove(kFileTrailingSep())); }

CString CFilePathUtils::ConvertSeparators(CString const& path)
{
    return CString(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')));
}

CString CFilePathUtils::CleanSeparators(CString const& path)
{
    QString text = ConvertSeparators(path);
    while (text.contains(QLatin1String("//")))
        text.replace(QLatin1String("//"), QLatin1String("/"));
    return CString(text);
}

bool CFilePathUtils::ArePathsEqual(CString const& a, CString const& b)
{
    return ConvertSeparators(a).toLower() == ConvertSeparators(b).toLower();
}

CString CFilePathUtils::GetValidFileName(CString const& path)
{
    CString const folder = GetFolder(path);
    CString const name = CString(QString(GetFileName(path)).remove(InvalidFileNamePattern())).simplified();
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return CString();
    if (folder.isEmpty())
        return name;
    return CString(folder + QLatin1Char('/') + name);
}

CString CFilePathUtils::GetValidSubPath(CString const& path)
{
    if (path.isEmpty())
        return CString();
    QString result = QStringLiteral("/");
    for (QString const& piece : path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
    {
        QString const next = result + piece + QLatin1Char('/');
        if (!QDir(next).exists())
            break;
        result = next;
    }
    return CString(result);
}

bool CFilePathUtils::MakeDirectories(CString const& path)
{
    QString const text = ConvertSeparators(path);
    if (text.isEmpty())
        return false;
    bool const absolute = text.startsWith(QLatin1Char('/'));
    QString current = absolute ? QStringLiteral("/") : QString();
    if (!QDir(absolute ? current : QStringLiteral(".")).exists())
        return false;
    for (QString const& piece : text.split(QLatin1Char('/'), Qt::SkipEmptyParts))
    {
        current += piece + QLatin1Char('/');
        if (!QDir(current).exists() && !QDir().mkpath(current))
            return false;
    }
    return true;
}

CString CFilePathUtils::AddExtension(CString const& path, CString const& filter, bool replaceForeign)
{
    if (path.isEmpty())
        return path;
    CString const extension = GetFileExtension(path);
    QStringList const extensions = GetExtensionsListFromFilter(filter, true);
    if (extensions.isEmpty())
        return path;
    if (extension.isEmpty())
    {
        QString base = path;
        if (base.endsWith(QLatin1Char(kExtensionSeparator)))
            base.chop(1);
        return CString(base + QLatin1Char(kExtensionSeparator) + extensions.first());
    }
    if (!replaceForeign || extensions.contains(extension, Qt::CaseSensitive))
        return path;
    return CString(GetBaseFilePath(path) + QLatin1Char(kExtensionSeparator) + extensions.first());
}

QStringList CFilePathUtils::GetExtensionsListFromFilter(CString const& filter, bool extensionsOnly)
{
    QStringList result;
    CFileFilterTokenizer tokenizer(filter);
    for (QString const* pattern = tokenizer.GetNext(); pattern; pattern = tokenizer.GetNext())
    {
        if (!extensionsOnly)
        {
            if (!result.contains(*pattern))
                result.append(*pattern);
            continue;
        }
        qsizetype const dot = pattern->lastIndexOf(QLatin1Char(kExtensionSeparator));
        if (dot < 0)
            continue;
        CString const extension(pattern->mid(dot + 1));
        if (extension.IsAlphaNumeric())
            result.append(extension);
    }
    return result;
}

void CFilePathUtils::GetFilesList(CString const& root, QStringList& list)
{
    list.clear();
    QStringList folders{root};
    for (qsizetype i = 0; i < folders.size(); ++i)
    {
        QDir const folder(folders.at(i));
        for (QFileInfo const& entry :
             folder.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Unsorted))
        {
            if (entry.fileName().endsWith(QLatin1Char('.')))
                continue;
            if (entry.isDir())
                folders.append(entry.absoluteFilePath());
            else
                list.append(entry.absoluteFilePath());
        }
    }
}

CString CFilePathUtils::GetTempFolderPath()
{
    std::vector<wchar_t> buffer(kMaxTempFolderCharacters + 1, L'\0');
    if (GetTemporaryFolderPath(kMaxTempFolderCharacters, buffer.data()) != noErr)
        return CString();
    CString const folder(std::wstring(buffer.data()));
    if (folder.isEmpty() || folder.length() > static_cast<qsizetype>(kMaxTempFolderCharacters))
        return CString();
    return folder;
}

CString CFilePathUtils::GetTemporaryPath(CString const& prefix, CString const& extension)
{
    CString const folder = GetTempFolderPath();
    if (folder.isEmpty())
        return CString();
    QString const cleanExtension = WithoutSeparators(extension);
    QString const suffix = cleanExtension.isEmpty() ? QString() : QLatin1Char('.') + cleanExtension;
    QByteArray name = QFile::encodeName(GetCanonicPath(folder) + QLatin1Char('/') + WithoutSeparators(prefix) +
                                        QLatin1String(kUniquePattern) + suffix);
    int const suffixLength = static_cast<int>(QFile::encodeName(suffix).size());
    int const fd = ::mkstemps(name.data(), suffixLength);
    if (fd < 0)
        return CString();
    ::close(fd);
    return CString(QFile::decodeName(name));
}

} // namespace Utilities
} // namespace Common
