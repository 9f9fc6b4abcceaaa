#pragma once

#include <cstddef>
#include <string>

namespace RezIvur
{

// Replaces a file all at once: the new content goes into a hidden temporary file beside it, which
// is synced to disk and renamed over the file only when every write succeeded; otherwise the
// temporary file is removed and the file stays byte for byte as it was. A symbolic link is
// followed (the file it names is replaced, the link stays). A target that exists and is not a
// regular file (a device, a FIFO, a folder) or is read-only is refused before anything is
// written. A write past the file-size limit is a failed write, never the end of the process, and
// a program that asks BTemporaryFiles to clean up on termination loses no temporary file to a
// signal either.
// Paths are UTF-8.
class BFileReplacement
{
public:
    // A new file gets `newFileMode` when it is given (a private file: 0600), else the mode the
    // user's umask gives; a replaced file keeps its mode.
    explicit BFileReplacement(std::string target, unsigned newFileMode = kUserDefaultMode);
    static constexpr unsigned kUserDefaultMode = 0xFFFFFFFFu;
    ~BFileReplacement(); // removes a temporary file that was not committed
    BFileReplacement(BFileReplacement const&) = delete;
    BFileReplacement& operator=(BFileReplacement const&) = delete;

    // Checks the target and makes the temporary file. False, with the reason, when the target is
    // refused or no file can be made in its folder.
    bool Open(std::string& error);
    bool IsOpen() const { return m_descriptor >= 0; }
    // The temporary file, for writers that write it by name (keep to this one name).
    std::string const& TemporaryPath() const { return m_temporary; }

    // Appends the bytes. False when this or an earlier write failed; the failure is kept, so
    // Commit then refuses.
    bool Write(char const* data, std::size_t size);
    // Puts the temporary file in place of the target: its size must be what Write wrote (when
    // the file was written by name, what is there is taken), it is synced to disk, given the
    // target's mode (or a new file's default mode) and renamed over the target. False, with the
    // reason, and the target as it was when any step failed.
    bool Commit(std::string& error);
    // Drops the temporary file; the target stays as it was.
    void Discard() noexcept;

    // Checks a target without writing: `file` is the path with links followed, `exists` whether
    // a file is there. False, with the reason, when it exists and is not a regular file or is
    // read-only (no write permission for this user, or none for anybody).
    static bool CheckTarget(std::string const& target, std::string& file, bool& exists, std::string& error);
    // A system error as a user reads it: a full disk, a file-size limit and a used-up quota are
    // named as such, with the system's own text after them.
    static std::string DescribeError(int code);
    // "WHAT PATH: " and the error as DescribeError gives it.
    static std::string DescribeFailure(char const* what, std::string const& path, int code);
    // The folder a path names its file in ("." for a bare name, "/" at the root).
    static std::string FolderOf(std::string const& path);

private:
    void Forget() noexcept;

    std::string const m_target;
    unsigned const m_newFileMode;
    std::string m_file;
    std::string m_temporary;
    int m_descriptor = -1;
    bool m_exists = false;
    bool m_failed = false;
    int m_failure = 0; // errno of the failed write
    std::size_t m_written = 0;
    bool m_wroteHere = false;
    int m_listed = -1; // in BTemporaryFiles

};

} // namespace RezIvur
