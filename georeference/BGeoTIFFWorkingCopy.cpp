#include "georeference/BGeoTIFFWorkingCopy.h"

#include "Platform/RezIvur/BFileReplacement.h"
#include "Platform/RezIvur/BFileSizeSignalBlock.h"
#include "Platform/RezIvur/BTemporaryFiles.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace GeoReferenceManager
{

namespace fs = std::filesystem;

namespace
{
bool SyncToDisk(std::string const& path)
{
    int const descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    bool const synced = ::fsync(descriptor) == 0;
    return ::close(descriptor) == 0 && synced;
}
} // namespace

BGeoTIFFWorkingCopy::BGeoTIFFWorkingCopy(RezIvur::BString const& file) : m_file(file) {}

BGeoTIFFWorkingCopy::~BGeoTIFFWorkingCopy()
{
    Discard();
    m_sizeSignal.reset();
}

bool BGeoTIFFWorkingCopy::Create()
{
    Discard();
    std::string file;
    std::string refused;
    bool exists = false;
    if (!RezIvur::BFileReplacement::CheckTarget(m_file.ToUtf8(), file, exists, refused) || !exists)
        return false;
    std::error_code error;
    fs::path const target = fs::canonical(fs::path(file), error);
    if (error || !fs::is_regular_file(target, error) || ::access(target.c_str(), R_OK | W_OK) != 0)
        return false;
    struct stat status{};
    if (::stat(target.c_str(), &status) != 0)
        return false;

    if (!m_sizeSignal)
        m_sizeSignal = std::make_unique<RezIvur::BFileSizeSignalBlock>();
    std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    int const descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0)
        return false;
    m_copyPath = RezIvur::BString(pattern);
    m_target = target.string();
    m_exists = true;
    m_listed = RezIvur::BTemporaryFiles::Add(pattern);
    bool const modeKept = ::fchmod(descriptor, status.st_mode & 07777) == 0;
    ::close(descriptor);
    if (!modeKept || !fs::copy_file(target, pattern, fs::copy_options::overwrite_existing, error) || error)
    {
        Discard();
        return false;
    }
    return true;
}

bool BGeoTIFFWorkingCopy::Commit()
{
    if (!m_exists)
        return false;
    if (!SyncToDisk(m_copyPath.ToUtf8()) || std::rename(m_copyPath.ToUtf8().c_str(), m_target.c_str()) != 0)
    {
        Discard();
        return false;
    }
    m_exists = false;
    RezIvur::BTemporaryFiles::Remove(m_listed);
    m_listed = -1;
    return true;
}

void BGeoTIFFWorkingCopy::Discard() noexcept
{
    if (!m_exists)
        return;
    m_exists = false;
    std::error_code ignored;
    fs::remove(fs::path(m_copyPath.ToUtf8()), ignored);
    RezIvur::BTemporaryFiles::Remove(m_listed);
    m_listed = -1;
}

} // namespace GeoReferenceManager
