/*
 * Holds on to a file's present state under a hidden name in the same folder until the caller
 * decides. Keep comes first; then Restore undoes the replacement or Drop accepts it, and the
 * destructor accepts it too. The kept name is also entered in BTemporaryFiles for as long as it is
 * held.
 */
#include "Platform/RezIvur/BFileBackup.h"

#include "Platform/RezIvur/BFileReplacement.h"
#include "Platform/RezIvur/BFileSizeSignalBlock.h"
#include "Platform/RezIvur/BRegularFile.h"
#include "Platform/RezIvur/BTemporaryFiles.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RezIvur
{

BFileBackup::BFileBackup(std::string target) : m_target(std::move(target)) {}

BFileBackup::~BFileBackup()
{
    Drop();
}

bool BFileBackup::Keep(std::string& error)
{
    // A second Keep starts afresh: what an earlier one held is given up.
    Drop();
    if (!BFileReplacement::CheckTarget(m_target, m_file, m_existed, error))
        return false;
    if (m_existed && !MakeKeptName(error))
        return false;
    if (m_existed && ::link(m_file.c_str(), m_kept.c_str()) != 0)
    {
        // No links on this file system: a copy, which needs the room.
        BFileSizeSignalBlock const sizeSignal;
        struct stat status{};
        // Exclusive creation refuses a name that somebody else took in the meantime.
        int const made = ::stat(m_file.c_str(), &status) != 0
                             ? -1
                             : ::open(m_kept.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, status.st_mode & 07777);
        int copied = made < 0 ? errno : BRegularFile::CopyContents(m_file, m_kept);
        // The umask may have trimmed the mode given to open, for example 0666 to 0644 under 022,
        // so it is set again. A copy error found earlier takes precedence in the report.
        if (made >= 0 && ::fchmod(made, status.st_mode & 07777) != 0 && copied == 0)
            copied = errno;
        if (made >= 0)
            ::close(made);
        if (copied != 0)
        {
            error = BFileReplacement::DescribeFailure("cannot keep a copy of", m_target, copied);
            Drop();
            return false;
        }
    }
    // Set even when there was no file, since Restore must then know to remove the new one.
    m_active = true;
    return true;
}

bool BFileBackup::MakeKeptName(std::string& error)
{
    std::string pattern = BFileReplacement::FolderOf(m_file) + "/.orvella-keep-XXXXXX";
    // Creating the file is how a free name is found; it is removed again because link and
    // exclusive open both refuse an existing name.
    int const descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor < 0)
    {
        error = BFileReplacement::DescribeFailure("cannot keep", m_target, errno);
        return false;
    }
    ::close(descriptor);
    // The name is ours; the link or the copy takes it.
    ::unlink(pattern.c_str());
    m_kept = pattern;
    m_listed = BTemporaryFiles::Add(m_kept);
    return true;
}

bool BFileBackup::Restore(std::string& error)
{
    if (!m_active)
    {
        error = "nothing of " + m_target + " was kept";
        return false;
    }
    if (!m_existed)
    {
        // A file that is already gone is the wanted state, so ENOENT counts as success.
        if (::unlink(m_file.c_str()) != 0 && errno != ENOENT)
        {
            error = BFileReplacement::DescribeFailure("cannot remove", m_target, errno);
            return false;
        }
        Forget();
        return true;
    }
    // Both names lie in one folder, so the rename stays within the file system. When it fails, the
    // kept name and the active flag remain and Restore can be called again.
    if (::rename(m_kept.c_str(), m_file.c_str()) != 0)
    {
        error = BFileReplacement::DescribeFailure("cannot put back", m_target, errno);
        return false;
    }
    m_kept.clear();
    Forget();
    return true;
}

void BFileBackup::Drop() noexcept
{
    // Goes by the name, not the active flag: a copy that failed halfway has a name but was never
    // active.
    if (!m_kept.empty())
        ::unlink(m_kept.c_str());
    m_kept.clear();
    Forget();
}

void BFileBackup::Forget() noexcept
{
    BTemporaryFiles::Remove(m_listed);
    m_listed = -1;
    m_active = false;
}

} // namespace RezIvur
