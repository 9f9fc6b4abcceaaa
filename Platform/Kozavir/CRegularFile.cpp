/*
 * Opens, reads, compares and copies files after making sure that what was opened is a regular
 * file. The other operations start with OpenForReading, which checks the descriptor it has just
 * opened, not the path, so the file checked is the file read. ReadAll and SameContent then read
 * through ReadUpTo, which hides short reads, while CopyContents has its own loop and returns an
 * error code instead of a text.
 */
#include "Platform/Kozavir/CRegularFile.h"

#include <array>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Kozavir
{

namespace
{

// Closes the descriptor on every way out of a scope. The -1 of a failed open is accepted and left
// alone.
class Descriptor
{
public:
    explicit Descriptor(int descriptor) : m_descriptor(descriptor) {}
    ~Descriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    // A copy would close the same number twice, perhaps after the system gave it to another file.
    Descriptor(Descriptor const&) = delete;
    Descriptor& operator=(Descriptor const&) = delete;
    int Get() const { return m_descriptor; }

private:
    int m_descriptor;
};

// Reads up to `size` bytes; fewer only at the end of the file. -1 on a read error.
ssize_t ReadUpTo(int descriptor, char* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size)
    {
        ssize_t const got = ::read(descriptor, data + done, size - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        // A read may give less than asked: for size 10, 6 bytes and then 4 make done 10.
        done += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

} // namespace

int CRegularFile::OpenForReading(std::string const& path, std::string& error)
{
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    int const descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
    {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return -1;
    }
    struct stat status{};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
    {
        ::close(descriptor);
        error = path + " is not a regular file";
        return -1;
    }
    // O_NONBLOCK was needed only for the opening; reads go back to ordinary blocking.
    int const flags = ::fcntl(descriptor, F_GETFL);
    if (flags >= 0)
        ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    return descriptor;
}

bool CRegularFile::IsReadable(std::string const& path, std::string& error)
{
    Descriptor const file(OpenForReading(path, error));
    return file.Get() >= 0;
}

bool CRegularFile::ReadAll(std::string const& path, std::size_t maxSize, std::vector<char>& bytes, std::string& error)
{
    bytes.clear();
    Descriptor const file(OpenForReading(path, error));
    if (file.Get() < 0)
        return false;
    struct stat status{};
    if (::fstat(file.Get(), &status) != 0 || static_cast<unsigned long long>(status.st_size) > maxSize)
    {
        error = path + " is larger than " + std::to_string(maxSize) + " bytes";
        return false;
    }
    // The size is only a hint: the file may grow while it is read, so one byte more than the
    // bound is asked for to see that it went past it.
    bytes.resize(static_cast<std::size_t>(status.st_size) + 1);
    // For an unchanged 10-byte file the buffer is 11: 10 bytes arrive, fewer than 11, so the end
    // was reached and the result is cut to 10.
    std::size_t done = 0;
    for (;;)
    {
        ssize_t const got = ReadUpTo(file.Get(), bytes.data() + done, bytes.size() - done);
        if (got < 0)
        {
            bytes.clear();
            error = "cannot read " + path + ": " + std::strerror(errno);
            return false;
        }
        done += static_cast<std::size_t>(got);
        if (done > maxSize)
        {
            bytes.clear();
            error = path + " is larger than " + std::to_string(maxSize) + " bytes";
            return false;
        }
        if (done < bytes.size())
            break;
        // Only a full buffer within the bound gets here. With maxSize 40 and a 10-byte file grown
        // to 50, the sizes go 11, 22, 41; then done is 41 and the file is refused.
        bytes.resize(std::min(maxSize + 1, bytes.size() * 2));
    }
    bytes.resize(done);
    return true;
}

bool CRegularFile::SameContent(std::string const& first, std::string const& second, bool& same, std::string& error)
{
    // The return value tells whether the comparison could be made; same holds its answer.
    same = false;
    Descriptor const a(OpenForReading(first, error));
    if (a.Get() < 0)
        return false;
    Descriptor const b(OpenForReading(second, error));
    if (b.Get() < 0)
        return false;
    struct stat statusA{};
    struct stat statusB{};
    if (::fstat(a.Get(), &statusA) != 0 || ::fstat(b.Get(), &statusB) != 0)
    {
        error = "cannot look at " + first + " and " + second;
        return false;
    }
    if (statusA.st_size != statusB.st_size)
        return true;
    std::array<char, 65536> pieceA{};
    std::array<char, 65536> pieceB{};
    for (;;)
    {
        // Both sides must fill whole pieces, or a short read on one would pass for a difference.
        ssize_t const gotA = ReadUpTo(a.Get(), pieceA.data(), pieceA.size());
        ssize_t const gotB = ReadUpTo(b.Get(), pieceB.data(), pieceB.size());
        if (gotA < 0 || gotB < 0)
        {
            error = "cannot read " + first + " and " + second;
            return false;
        }
        if (gotA != gotB || std::memcmp(pieceA.data(), pieceB.data(), static_cast<std::size_t>(gotA)) != 0)
            return true;
        // Both files ended together. Equal files of 100000 bytes take pieces of 65536, 34464 and
        // 0.
        if (gotA == 0)
        {
            same = true;
            return true;
        }
    }
}

int CRegularFile::CopyContents(std::string const& from, std::string const& to)
{
    std::string refused;
    int const source = OpenForReading(from, refused);
    if (source < 0)
        return errno != 0 ? errno : EINVAL;
    // Opened after the source, so a refused source leaves the target untouched. O_TRUNC empties it
    // at once, so the two paths must name different files.
    int const target = ::open(to.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (target < 0)
    {
        // Saved first, because close may change errno.
        int const failure = errno;
        ::close(source);
        return failure;
    }
    std::array<char, 65536> buffer{};
    int failure = 0;
    while (failure == 0)
    {
        ssize_t const got = ::read(source, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
        {
            failure = got < 0 ? errno : 0;
            break;
        }
        // A write may take only part: of 65536 bytes, 40000 taken leaves 25536 to write from
        // offset 40000.
        for (ssize_t done = 0; done < got && failure == 0;)
        {
            ssize_t const written = ::write(target, buffer.data() + done, static_cast<std::size_t>(got - done));
            if (written < 0 && errno == EINTR)
                continue;
            // A write that takes nothing has met the end of the room there is.
            if (written <= 0)
                failure = written < 0 ? errno : ENOSPC;
            else
                done += written;
        }
    }
    ::close(source);
    // Some file systems report a failed write only at close; an earlier failure is kept as the
    // cause.
    if (::close(target) != 0 && failure == 0)
        failure = errno;
    return failure;
}

} // namespace Kozavir
