#pragma once

// Ways to make a save or a read fail as it fails for a user: a small disk that fills up, a
// file-size limit, a user without rights, a child process with bounded memory. Header-only, for
// the test programs of this folder.

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <grp.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

namespace Faults
{

// A new folder for one test that every user may enter (an unprivileged child works in it),
// removed with everything in it at the end.
class Folder
{
public:
    Folder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvella-faults-XXXXXX").string();
        if (char const* made = ::mkdtemp(pattern.data()))
        {
            m_path = made;
            ::chmod(m_path.c_str(), 0755);
        }
    }
    ~Folder()
    {
        if (m_path.empty())
            return;
        std::error_code ignored;
        for (auto const& entry : std::filesystem::recursive_directory_iterator(m_path, ignored))
            if (entry.is_directory(ignored))
                ::chmod(entry.path().c_str(), 0755);
        std::filesystem::remove_all(m_path, ignored);
    }
    Folder(Folder const&) = delete;
    Folder& operator=(Folder const&) = delete;

    bool IsValid() const { return !m_path.empty(); }
    std::string const& Path() const { return m_path; }
    std::string File(std::string const& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

inline void WriteBytes(std::string const& path, std::string const& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::optional<std::string> ReadBytes(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The names in a folder, sorted, hidden ones included.
inline std::vector<std::string> Names(std::string const& folder)
{
    std::vector<std::string> names;
    std::error_code ignored;
    for (auto const& entry : std::filesystem::directory_iterator(folder, ignored))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A tmpfs of a few pages mounted on a new folder, unmounted at the end. Mounting needs the
// rights CI runs with; Mounted() says whether it worked.
class SmallDisk
{
public:
    SmallDisk(std::string path, std::size_t bytes) : m_path(std::move(path))
    {
        ::mkdir(m_path.c_str(), 0755);
        std::string const options = "size=" + std::to_string(bytes) + ",mode=0755";
        m_mounted = ::mount("tmpfs", m_path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(m_path.c_str(), MNT_DETACH);
        ::rmdir(m_path.c_str());
    }
    SmallDisk(SmallDisk const&) = delete;
    SmallDisk& operator=(SmallDisk const&) = delete;

    bool Mounted() const { return m_mounted; }
    std::string const& Path() const { return m_path; }
    std::string File(std::string const& name) const { return m_path + "/" + name; }

    std::size_t FreeBytes() const
    {
        struct statvfs info{};
        return ::statvfs(m_path.c_str(), &info) == 0 ? static_cast<std::size_t>(info.f_bavail) * info.f_frsize : 0;
    }
    // Fills the disk with a file of the given name until at most `left` bytes are free.
    bool FillLeaving(std::string const& name, std::size_t left)
    {
        std::size_t const free = FreeBytes();
        std::size_t wanted = free > left ? free - left : 0;
        int const descriptor = ::open(File(name).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (descriptor < 0)
            return false;
        std::vector<char> const block(65536, 'x');
        while (wanted > 0)
        {
            ssize_t const written = ::write(descriptor, block.data(), std::min(wanted, block.size()));
            if (written <= 0)
                break;
            wanted -= static_cast<std::size_t>(written);
        }
        ::close(descriptor);
        return FreeBytes() <= left;
    }

private:
    std::string m_path;
    bool m_mounted = false;
};

// Lowers this process's file-size limit while alive. SIGXFSZ keeps its default action, so a
// writer that lets a write past the limit raise it ends the test program, as it would end the
// editor.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_set = ::getrlimit(RLIMIT_FSIZE, &m_previous) == 0;
        rlimit lowered = m_previous;
        lowered.rlim_cur = bytes;
        m_set = m_set && ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit()
    {
        if (m_set)
            ::setrlimit(RLIMIT_FSIZE, &m_previous);
    }
    FileSizeLimit(FileSizeLimit const&) = delete;
    FileSizeLimit& operator=(FileSizeLimit const&) = delete;
    bool IsSet() const { return m_set; }

private:
    rlimit m_previous{};
    bool m_set = false;
};

// Runs the work in a child process and gives its exit code; -1 when the child was killed or did
// not end within `seconds`. `prepare` runs first in the child (limits, another user); when it
// returns false the child exits with 125. `peakKilobytes` receives the child's largest resident size.
inline int InChild(std::function<bool()> const& prepare, std::function<int()> const& work, unsigned seconds = 30,
                   long* peakKilobytes = nullptr)
{
    pid_t const child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0)
    {
        ::alarm(seconds);
        if (!prepare())
            ::_exit(125);
        ::_exit(work());
    }
    int status = 0;
    rusage usage{};
    while (::wait4(child, &status, 0, &usage) < 0 && errno == EINTR)
    {
    }
    if (peakKilobytes != nullptr)
        *peakKilobytes = usage.ru_maxrss;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// For InChild: become the unprivileged user "nobody" when running as the administrator, who is
// let past every permission (as setpriv --reuid would); another user stays who it is.
inline bool BecomeUnprivileged()
{
    if (::geteuid() != 0)
        return true;
    uid_t const nobody = 65534;
    return ::setgroups(0, nullptr) == 0 && ::setgid(nobody) == 0 && ::setuid(nobody) == 0;
}

// Whether this program is built with AddressSanitizer, which reserves more address space than any
// memory limit allows.
constexpr bool kAddressSanitizer =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

// For InChild: bound the child's address space to what it uses now plus `extra` bytes.
inline bool LimitMemoryTo(std::size_t extra)
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    if (!(statm >> pages))
        return false;
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + extra;
    return ::setrlimit(RLIMIT_AS, &limit) == 0;
}

} // namespace Faults
