#include "georeference/BGeoTIFFWorkingCopy.h"

#include "Platform/RezIvur/BFileReplacement.h"
#include "Platform/RezIvur/BFileSizeSignalBlock.h"
#include "Platform/RezIvur/BRegularFile.h"
#include "Platform/RezIvur/BTemporaryFiles.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include <cerrno>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace GeoReferenceManager
{

namespace fs = std::filesystem;

namespace
{
// Room that GDAL's rewrite of the georeferencing tags may need at the end of the file.
constexpr unsigned long long kTagRoom = 64 * 1024;

int SyncToDisk(std::string const& path)
{
    int const descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return errno;
    int const synced = ::fsync(descriptor) == 0 ? 0 : errno;
    int const closed = ::close(descriptor) == 0 ? 0 : errno;
    return synced != 0 ? synced : closed;
}

std::string Reason(std::string const& what, std::string const& path, int code)
{
    return what + " " + path + ": " + RezIvur::BFileReplacement::DescribeError(code);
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
    m_error.clear();
    m_refused = true;
    std::string const named = m_file.ToUtf8();
    std::string file;
    bool exists = false;
    if (!RezIvur::BFileReplacement::CheckTarget(named, file, exists, m_error))
        return false;
    if (!exists)
    {
        m_error = named + " does not exist";
        return false;
    }
    std::error_code error;
    fs::path const target = fs::canonical(fs::path(file), error);
    if (error || !fs::is_regular_file(target, error) || ::access(target.c_str(), R_OK | W_OK) != 0)
    {
        m_error = named + " cannot be read and written";
        return false;
    }
    struct stat status{};
    if (::stat(target.c_str(), &status) != 0)
    {
        m_error = Reason("cannot look at", named, errno);
        return false;
    }

    m_refused = false;
    if (!m_sizeSignal)
        m_sizeSignal = std::make_unique<RezIvur::BFileSizeSignalBlock>();
    std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    int const descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0)
    {
        m_error = Reason("cannot write into the folder of", named, errno);
        return false;
    }
    m_copyPath = RezIvur::BString(pattern);
    m_target = target.string();
    m_exists = true;
    m_listed = RezIvur::BTemporaryFiles::Add(pattern);
    int const modeKept = ::fchmod(descriptor, status.st_mode & 07777) == 0 ? 0 : errno;
    ::close(descriptor);
    if (modeKept != 0)
        m_error = Reason("cannot give the working copy of", named, modeKept) + " its permissions";
    else if (int const copied = RezIvur::BRegularFile::CopyContents(target.string(), pattern); copied != 0)
        m_error = Reason("cannot make a working copy of", named, copied);
    if (!m_error.empty())
    {
        Discard();
        return false;
    }
    return true;
}

std::string BGeoTIFFWorkingCopy::DescribeWriteFailure() const
{
    std::string const copy = m_copyPath.ToUtf8();
    struct stat status{};
    rlimit limit{};
    if (::stat(copy.c_str(), &status) == 0 && ::getrlimit(RLIMIT_FSIZE, &limit) == 0 &&
        limit.rlim_cur != RLIM_INFINITY && static_cast<unsigned long long>(status.st_size) + kTagRoom >= limit.rlim_cur)
        return RezIvur::BFileReplacement::DescribeError(EFBIG);
    struct statvfs room{};
    std::string const folder = fs::path(copy).parent_path().string();
    if (::statvfs(folder.c_str(), &room) == 0 &&
        static_cast<unsigned long long>(room.f_bavail) * room.f_frsize < kTagRoom)
        return RezIvur::BFileReplacement::DescribeError(ENOSPC);
    return "";
}

bool BGeoTIFFWorkingCopy::Commit()
{
    if (!m_exists)
    {
        m_error = "nothing to save";
        return false;
    }
    int failure = SyncToDisk(m_copyPath.ToUtf8());
    if (failure == 0 && std::rename(m_copyPath.ToUtf8().c_str(), m_target.c_str()) != 0)
        failure = errno;
    if (failure != 0)
    {
        m_error = Reason("cannot replace", m_file.ToUtf8(), failure);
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
