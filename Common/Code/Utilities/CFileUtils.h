#pragma once

#include <QString>

#include "Common/Code/General/CString.h"
#include "Common/Code/Utilities/SFileTimeData.h"

namespace Common
{
namespace Utilities
{

// Which time CompareTimeInfo compares.
enum EFileTime : int
{
    eFileTimeDefault = 0, // the modification time
    eFileTimeAccess = 1,
    eFileTimeModification = 2
};

class CFileUtils
{
public:
    enum EFileType
    {
        eFileTypeNone = 0,
        eFileTypeFile = 1,
        eFileTypeFolder = 2
    };

    static CString const& kWarningFileOverwrite();

    static int GetFileType(CString const& path);
    static bool Exists(CString const& path);
    // False when the file already exists or cannot be made; never replaces a file.
    static bool CreateNewFile(CString const& path, char const* data, int size);
    // True when the file was removed or there was none.
    static bool RemoveFile(QString const& path);
    static long long GetFileSize(CString const& path);
    // Reads at most capacity bytes from the start; the number read, 0 on any failure.
    static unsigned int LoadFile(CString const& path, char* buffer, unsigned int capacity);
    // folder/name.ext, then folder/name0.ext, name1.ext, ...; folder/temp0, temp1, ... without a name.
    static CString GetUniqueFileName(CString const& folder, CString const& fileName);

    static bool GetTimeInfo(CString const& path, SFileTimeData& times);
    static bool SetTimeInfo(CString const& path, SFileTimeData const& times);
    // -1 when a is earlier, 1 when later, 0 when equal; throws CExceptionUnknownEnum for another which.
    static int CompareTimeInfo(SFileTimeData const& a, SFileTimeData const& b, EFileTime which);
};

bool GetFileTimeInfo(CString const& path, SFileTimeData& times);
bool SetFileTimeInfo(CString const& path, SFileTimeData const& times);

} // namespace Utilities
} // namespace Common
