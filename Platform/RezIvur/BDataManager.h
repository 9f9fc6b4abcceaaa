#pragma once

#include "Platform/RezIvur/BString.h"

namespace RezIvur
{

// Where the platform finds its own data files (the data-source pair among them).
class BDataManager
{
public:
    static void SetAuxDataPath(BString const& folder);
    // The folder set last; the built-in default folder until one is set.
    static BString GetAuxDataPath();
    // The folder of the data-source files that come with the platform (halvoren.xml and
    // customsystems.xml); the ORVELLA_DATA_SOURCE_DIR environment setting replaces it.
    static BString GetDefaultDataSourceFolder();
    static BString GetDefaultBaseDataSourceFile();
    static BString GetDefaultCustomDataSourceFile();
};

} // namespace RezIvur
