/*
 * Checks the disk for the files of one planned tile and clears away what an earlier tile of that
 * name left beside its TIFF. NoteOldFiles makes the list while the old files are still in place,
 * and RemoveOldFiles deletes from that list later. The deletion has to come before a new reference
 * file is written, which may bear a name on the list.
 */
#include "Plugins/Tiling/CTileDocument.h"

#include "Common/Code/Utilities/CFilePathUtils.h"
#include "Common/Code/Utilities/CFileUtils.h"

#include <QFileInfo>

#include <algorithm>

namespace ORV::Tile
{

using Common::CString;
using Common::Utilities::CFileUtils;

namespace
{

// An empty path counts as absent, so tiles without a reference file pass through the same tests.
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

void CTileDocument::NoteOldFiles()
{
    m_oldFiles.clear();
    if (IsThere(m_tilePath))
        for (char const* extension : kSideFileExtensions)
            if (IsThere(SideFile(extension)))
                m_oldFiles.push_back(SideFile(extension));
    // A reference file ending in .tfw, for example, may already be listed as a side file; the
    // search keeps it from being noted twice.
    if (IsThere(m_referenceFilePath) &&
        std::find(m_oldFiles.begin(), m_oldFiles.end(), m_referenceFilePath) == m_oldFiles.end())
        m_oldFiles.push_back(m_referenceFilePath);
}

void CTileDocument::RemoveOldFiles() const
{
    for (CString const& old : m_oldFiles)
        CFileUtils::RemoveFile(old);
}

} // namespace ORV::Tile
