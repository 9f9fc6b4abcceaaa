#pragma once

#include <string>

namespace RezIvur
{

// Keeps a file as it is while another program replaces it, so that a replacement which turns out
// incomplete afterwards (an image saved whose georeferencing could then not be written) can be
// taken back: Restore puts the kept file back byte for byte, or removes the new file where there
// was none. The kept file is a hard link beside the file (no room is needed), or a copy where the
// file system has no links. A symbolic link is followed, as BFileReplacement follows it. Paths are
// UTF-8.
class BFileBackup
{
public:
    explicit BFileBackup(std::string target);
    ~BFileBackup(); // drops what was kept; the file stays as it is then
    BFileBackup(BFileBackup const&) = delete;
    BFileBackup& operator=(BFileBackup const&) = delete;

    // Keeps the file when there is one. False, with the reason, when the target is refused (not a
    // regular file, read-only) or it cannot be kept (no room for a copy).
    bool Keep(std::string& error);
    // Puts the kept file back in place of what is there now, or removes what is there when there
    // was no file. False, with the reason, when that fails.
    bool Restore(std::string& error);
    // The replacement stands: the kept file goes.
    void Drop() noexcept;

private:
    bool MakeKeptName(std::string& error);
    void Forget() noexcept;

    std::string const m_target;
    std::string m_file; // the target with links followed
    std::string m_kept;
    bool m_existed = false;
    bool m_active = false;
    int m_listed = -1; // in BTemporaryFiles
};

} // namespace RezIvur
