#pragma once

#include <QStringList>

#include "Common/Code/General/CString.h"

namespace Common
{
namespace Utilities
{

// Path texts: both '/' and '\' count as separators; paths are joined with '/'. Nothing here
// touches the disk unless said.
class CFilePathUtils
{
public:
    static CString GetFolder(CString const& path);
    static CString GetFileName(CString const& path);
    static CString GetBaseFileName(CString const& path);
    static CString GetFileExtension(CString const& path);
    // The path before its last '.', a dot in a folder name included; empty without a '.'.
    static CString GetBaseFilePath(CString const& path);
    // The path without its file name's extension: unchanged when the file name has no '.', so a
    // dot in a folder name is never taken for one.
    static CString GetPathWithoutExtension(CString const& path);
    static CString GetCanonicPath(CString const& path);
    static CString ConvertSeparators(CString const& path);
    static CString CleanSeparators(CString const& path);
    static bool ArePathsEqual(CString const& a, CString const& b);

    // The file name cleaned of separators, characters the file systems refuse and bracketed tags,
    // white space simplified; the folder is kept. A name that cleans to "." or ".." is refused:
    // the result is then empty.
    static CString GetValidFileName(CString const& path);
    // The longest leading run of existing folders, absolute and ending in '/' (disk).
    static CString GetValidSubPath(CString const& path);
    // Creates every missing folder of the path, absolute or relative to the current folder (disk).
    static bool MakeDirectories(CString const& path);
    // Gives the path the first extension of the filter (see the definition).
    static CString AddExtension(CString const& path, CString const& filter, bool replaceForeign);
    static QStringList GetExtensionsListFromFilter(CString const& filter, bool extensionsOnly);
    // Every file under the root, breadth first, as absolute paths (disk).
    static void GetFilesList(CString const& root, QStringList& list);

    // The temporary folder, or empty.
    static CString GetTempFolderPath();
    // Creates a new empty file "<folder>/<prefix><unique>.<extension>" in the temporary folder
    // (readable and writable by the user only) and returns its path; the caller owns the file.
    // Empty when no file could be made.
    static CString GetTemporaryPath(CString const& prefix, CString const& extension);
};

} // namespace Utilities
} // namespace Common
