/*
 * Answers where the platform's data files lie. A folder set by a caller and the flag beside it are
 * shared by the process behind one mutex; the data-source file paths are built from the default
 * folder and do not follow that setting.
 */
#include "Platform/RezIvur/BDataManager.h"

#include "Platform/Kozavir/CDataSource.h"
#include "Platform/RezIvur/BFileUtilities.h"

#include <mutex>

namespace RezIvur
{
namespace
{
std::mutex g_mutex;
BString g_auxDataPath;
// Kept apart from the path, so that an empty folder set by a caller still counts as set.
bool g_auxDataPathSet = false;
} // namespace

void BDataManager::SetAuxDataPath(BString const& folder)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_auxDataPath = folder;
    g_auxDataPathSet = true;
}

BString BDataManager::GetAuxDataPath()
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_auxDataPathSet)
            return g_auxDataPath;
    }
    return GetDefaultDataSourceFolder();
}

BString BDataManager::GetDefaultDataSourceFolder()
{
    return BString(Kozavir::DS::CDataSource::GetDefaultFolder());
}

BString BDataManager::GetDefaultBaseDataSourceFile()
{
    return BFileUtilities::Join(GetDefaultDataSourceFolder(), BString(Kozavir::DS::CDataSource::kBaseFileName));
}

BString BDataManager::GetDefaultCustomDataSourceFile()
{
    return BFileUtilities::Join(GetDefaultDataSourceFolder(), BString(Kozavir::DS::CDataSource::kCustomFileName));
}

} // namespace RezIvur
