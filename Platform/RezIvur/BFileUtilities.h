#pragma once

#include "Platform/RezIvur/BString.h"

namespace RezIvur
{

// Path helpers of the platform (all static).
class BFileUtilities
{
public:
    // True when something (a file or a folder) exists at the path.
    static bool Exists(BString const& path);
    static bool IsFile(BString const& path);
    static bool IsFolder(BString const& path);
    // The absolute, lexically normalised path; empty for an empty path.
    static BString CompletePath(BString const& path);
    // The text from the last dot of the file name on, dot included (".tif"); empty when the
    // name has no dot.
    static BString GetExtension(BString const& path);
    // The last component of the path: name and extension, no folder.
    static BString GetFileName(BString const& path);
    // The file name without its extension.
    static BString GetBaseName(BString const& path);
    // The folder part of the path, without a trailing separator; empty when there is none.
    static BString GetFolder(BString const& path);
    static BString Join(BString const& folder, BString const& name);
};

} // namespace RezIvur
