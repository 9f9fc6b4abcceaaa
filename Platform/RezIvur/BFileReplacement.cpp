/*
 * Writes new content to a temporary file beside the target and swaps it in by rename. Open
 * resolves and checks the target and creates the temporary file, Write or an outside writer fills
 * it, and Commit verifies, syncs and renames it. A failed write is remembered, so Commit refuses
 * later even if the caller ignored the result. Commit and Discard both end the session, after
 * which Open can start another on the same object.
 */
#include "Platform/RezIvur/BFileReplacement.h"

#include "Platform/RezIvur/BFileSizeSignalBlock.h"
#include "Platform/RezIvur/BTemporaryFiles.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RezIvur
{

namespace
{

// A chain of 40 links still resolves, because the loop looks 41 times; a longer chain, or links in
// a circle, end in the error.
constexpr int kMaxLinks = 40;

std::string Reason(char const* what, std::string const& path, int code)
{
    return BFileReplacement::DescribeFailure(what, path, code);
}

std::string FolderOf(std::string const& path)
{
    return BFileReplacement::FolderOf(path);
}

// The path a chain of symbolic links ends at (the path itself when it is no link). A link whose
// target is missing gives that target: the new file is made where the link points.
bool FollowLinks(std::string path, std::string& file, std::string& error)
{
    for (int hop = 0; hop <= kMaxLinks; ++hop)
    {
        struct stat status{};
        // Any failure to look at the path ends the walk as well, not just a missing file; the
        // caller's own stat then reports what is wrong.
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        {
            file = path;
            return true;
        }
        // Some file systems give a link size of 0, hence the fallback of 255. For a size of 10 the
        // buffer has 12 bytes and 11 are asked for; getting all 11 means the link grew and may be
        // cut off, so it is refused.
        std::vector<char> target(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 2);
        ssize_t const length = ::readlink(path.c_str(), target.data(), target.size() - 1);
        if (length < 0 || static_cast<std::size_t>(length) >= target.size() - 1)
        {
            error = "cannot read the link " + path;
            return false;
        }
        std::string const next(target.data(), static_cast<std::size_t>(length));
        // A relative link counts from the folder of the link, not the working folder: /a/b
        // pointing to ../c becomes /a/../c.
        path = !next.empty() && next[0] == '/' ? next : FolderOf(path) + "/" + next;
    }
    error = "too many links on the way to " + path;
    return false;
}

mode_t NewFileMode()
{
    // The mask can be read only by setting it, so it is put back at once.
    mode_t const mask = ::umask(0);
    ::umask(mask);
    // A mask of 022 gives 0644.
    return 0666 & ~mask;
}

bool IsReadOnly(std::string const& file, struct stat const& status)
{
    // The mode bits are tested as well because access lets the superuser write a file with mode
    // 0444.
    return (status.st_mode & 0222) == 0 || ::access(file.c_str(), W_OK) != 0;
}

} // namespace

BFileReplacement::BFileReplacement(std::string target, unsigned newFileMode)
    : m_target(std::move(target)), m_newFileMode(newFileMode)
{
}

BFileReplacement::~BFileReplacement()
{
    Discard();
}

std::string BFileReplacement::DescribeError(int code)
{
    std::string const system = std::strerror(code);
    switch (code)
    {
    case ENOSPC:
        return "the disk is full (" + system + ")";
    case EFBIG:
        return "the file-size limit is reached (" + system + ")";
    case EDQUOT:
        return "the disk quota is used up (" + system + ")";
    default:
        return system;
    }
}

std::string BFileReplacement::DescribeFailure(char const* what, std::string const& path, int code)
{
    return std::string(what) + " " + path + ": " + DescribeError(code);
}

std::string BFileReplacement::FolderOf(std::string const& path)
{
    // "a/b" gives "a", "/b" gives "/" and "b" gives ".".
    std::size_t const slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool BFileReplacement::CheckTarget(std::string const& target, std::string& file, bool& exists, std::string& error)
{
    exists = false;
    if (target.empty())
    {
        error = "no file name";
        return false;
    }
    if (!FollowLinks(target, file, error))
        return false;
    struct stat status{};
    if (::stat(file.c_str(), &status) != 0)
    {
        // A missing file is a valid target. A missing folder also gives ENOENT and comes to light
        // when the temporary file is created.
        if (errno == ENOENT)
            return true;
        error = Reason("cannot look at", file, errno);
        return false;
    }
    exists = true;
    if (!S_ISREG(status.st_mode))
    {
        error = target + " is not a regular file";
        return false;
    }
    if (IsReadOnly(file, status))
    {
        error = target + " is read-only";
        return false;
    }
    return true;
}

bool BFileReplacement::Open(std::string& error)
{
    // Opening again abandons a temporary file that was not committed.
    Discard();
    if (!CheckTarget(m_target, m_file, m_exists, error))
        return false;
    // The same folder as the resolved file, since a rename cannot cross file systems.
    std::string pattern = FolderOf(m_file) + "/.orvella-save-XXXXXX";
    int const descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor < 0)
    {
        error = Reason("cannot write into the folder of", m_target, errno);
        return false;
    }
    m_descriptor = descriptor;
    m_temporary = pattern;
    m_listed = BTemporaryFiles::Add(m_temporary);
    // Cleared here so that a failure or byte count from an earlier session does not spoil this
    // one.
    m_failed = false;
    m_failure = 0;
    m_written = 0;
    m_wroteHere = false;
    return true;
}

bool BFileReplacement::Write(char const* data, std::size_t size)
{
    if (!IsOpen() || m_failed)
        return false;
    m_wroteHere = true;
    BFileSizeSignalBlock const block;
    std::size_t done = 0;
    // The system may take fewer bytes than offered: with 60 of 100 taken, the next round offers
    // the remaining 40. An interrupted call is repeated.
    while (done < size)
    {
        ssize_t const written = ::write(m_descriptor, data + done, size - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
        {
            // A write that takes nothing has met the end of the room there is.
            m_failure = written < 0 ? errno : ENOSPC;
            m_failed = true;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    m_written += size;
    return true;
}

bool BFileReplacement::Commit(std::string& error)
{
    if (!IsOpen())
    {
        error = "nothing to save";
        return false;
    }
    BFileSizeSignalBlock const block;
    struct stat written{};
    struct stat named{};
    // From here on the first failure sets the message and the later steps are skipped, but the
    // descriptor is still closed and the temporary file removed.
    bool ok = !m_failed && ::fstat(m_descriptor, &written) == 0;
    if (!ok)
        error = m_failure != 0 ? Reason("cannot write", m_target, m_failure) : "cannot write " + m_target;
    // A writer that wrote the file by name must have kept it (not made another one).
    if (ok && (::lstat(m_temporary.c_str(), &named) != 0 || named.st_ino != written.st_ino || named.st_dev != written.st_dev))
    {
        ok = false;
        error = "the new content of " + m_target + " was not written where it was expected";
    }
    // Skipped when Write was never called, because a writer that works by name leaves no byte
    // count to compare.
    if (ok && m_wroteHere && static_cast<std::size_t>(written.st_size) != m_written)
    {
        ok = false;
        error = "the new content of " + m_target + " was not written whole";
    }
    // The content must be on disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    if (ok && ::fsync(m_descriptor) != 0)
    {
        ok = false;
        error = Reason("cannot write", m_target, errno);
    }
    if (ok)
    {
        struct stat old{};
        // Looked at again because the target may have appeared, gone or changed kind since Open.
        bool const had = ::stat(m_file.c_str(), &old) == 0;
        if (had && !S_ISREG(old.st_mode))
        {
            ok = false;
            error = m_target + " is not a regular file";
        }
        else
        {
            // Only an administrator can give the file back to its owner; anybody else owns what they save.
            if (had && ::geteuid() == 0)
            {
                // The result is ignored on purpose: a file system that refuses a change of owner
                // does not stop the save.
                [[maybe_unused]] int const owned = ::fchown(m_descriptor, old.st_uid, old.st_gid);
            }
            // The mode follows the owner, since changing the owner can clear the set-user-ID and
            // set-group-ID bits.
            mode_t const fresh = m_newFileMode == kUserDefaultMode ? NewFileMode() : static_cast<mode_t>(m_newFileMode & 07777);
            ::fchmod(m_descriptor, had ? (old.st_mode & 07777) : fresh);
        }
    }
    int const descriptor = m_descriptor;
    // Cleared before closing, so that Discard cannot close the same number a second time.
    m_descriptor = -1;
    // Closing can report a delayed write error, which must still prevent the rename.
    if (::close(descriptor) != 0 && ok)
    {
        ok = false;
        error = Reason("cannot write", m_target, errno);
    }
    // The swap is atomic: whoever opens the target gets the old content or the new, never a
    // mixture.
    if (ok && ::rename(m_temporary.c_str(), m_file.c_str()) != 0)
    {
        ok = false;
        error = Reason("cannot replace", m_target, errno);
    }
    if (!ok)
    {
        ::unlink(m_temporary.c_str());
        Forget();
        return false;
    }
    Forget();
    // The rename itself reaches the disk with the folder.
    int const folder = ::open(FolderOf(m_file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failures here are not reported, because the target has already been replaced.
    if (folder >= 0)
    {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

void BFileReplacement::Discard() noexcept
{
    if (m_descriptor >= 0)
    {
        ::close(m_descriptor);
        m_descriptor = -1;
    }
    // After a Commit the name is empty and the descriptor is -1, so the destructor's call does
    // nothing.
    if (!m_temporary.empty())
    {
        ::unlink(m_temporary.c_str());
        Forget();
    }
}

void BFileReplacement::Forget() noexcept
{
    // The entry is withdrawn once the temporary name is renamed or removed, so a later file of
    // that name is not taken for ours.
    BTemporaryFiles::Remove(m_listed);
    m_listed = -1;
    m_temporary.clear();
}

} // namespace RezIvur
