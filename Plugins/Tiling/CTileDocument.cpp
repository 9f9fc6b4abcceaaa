#include "Plugins/Tiling/CTileDocument.h"

#include "Common/Code/Utilities/CFilePathUtils.h"
#include "Common/Code/Utilities/CFileUtils.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <sys/stat.h>

namespace ORV::Tile
{

using Common::CString;
using Common::Utilities::CFileUtils;

namespace
{

bool IsThere(CString const& path)
{
    return !path.isEmpty() && QFileInfo(path).exists();
}

// A file marked read-only counts as such for the superuser too.
bool IsThereReadOnly(CString const& path)
{
    if (!IsThere(path))
        return false;
    QFileInfo const info(path);
    return !info.isWritable() || !info.permission(QFileDevice::WriteOwner);
}

} // namespace

char const* const CTileDocument::kSideFileExtensions[4] = {".tfw", ".rsf", ".tab", ".ers"};

CTileDocument::CTileDocument(CString const& path, VRect const& rect, CString const& name, int documentID)
    : m_tilePath(path), m_tileRect(rect), m_tileName(name), m_tileDocumentID(documentID)
{
}

bool CTileDocument::IsExists() const
{
    return IsThere(m_tilePath) || IsThere(m_referenceFilePath);
}

bool CTileDocument::IsReadOnly() const
{
    return IsThereReadOnly(m_tilePath) || IsThereReadOnly(m_referenceFilePath);
}

CString CTileDocument::SideFile(char const* extension) const
{
    return CString(Common::Utilities::CFilePathUtils::GetBaseFilePath(m_tilePath) +
                   QString::fromLatin1(extension));
}

bool CTileDocument::Note(CString const& path, SOldFile& file)
{
    struct stat status{};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    file.path = path;
    file.device = static_cast<uint64_t>(status.st_dev);
    file.inode = static_cast<uint64_t>(status.st_ino);
    file.size = static_cast<int64_t>(status.st_size);
    file.modified = static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    file.changed = static_cast<int64_t>(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec;
    return true;
}

void CTileDocument::NoteOldFiles()
{
    m_oldFiles.clear();
    SOldFile file;
    if (IsThere(m_tilePath))
        for (char const* extension : kSideFileExtensions)
            if (Note(SideFile(extension), file))
                m_oldFiles.push_back(file);
    if (Note(m_referenceFilePath, file) &&
        std::none_of(m_oldFiles.begin(), m_oldFiles.end(),
                     [&](SOldFile const& noted) { return noted.path == file.path; }))
        m_oldFiles.push_back(file);
}

void CTileDocument::RemoveOldFiles() const
{
    for (SOldFile const& old : m_oldFiles)
    {
        SOldFile now;
        if (Note(old.path, now) && now == old)
            CFileUtils::RemoveFile(old.path);
    }
}

std::vector<CTileDocument> CTileDocument::GetExistingTiles(std::vector<CTileDocument> const& tiles)
{
    std::vector<CTileDocument> existing;
    for (CTileDocument const& tile : tiles)
        if (tile.IsExists())
            existing.push_back(tile);
    return existing;
}

std::vector<CTileDocument> CTileDocument::GetReadOnlyTiles(std::vector<CTileDocument> const& tiles)
{
    std::vector<CTileDocument> readOnly;
    for (CTileDocument const& tile : tiles)
        if (tile.IsReadOnly())
            readOnly.push_back(tile);
    return readOnly;
}

void CTileDocument::NoteOldFiles(std::vector<CTileDocument>& tiles)
{
    for (CTileDocument& tile : tiles)
        tile.NoteOldFiles();
}

} // namespace ORV::Tile
