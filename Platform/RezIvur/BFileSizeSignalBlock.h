#pragma once

#include <csignal>

namespace RezIvur
{

// While alive, a write of this thread past the process's file-size limit (RLIMIT_FSIZE) fails with
// EFBIG instead of ending the process through SIGXFSZ, so a save can clean up and report. The
// signal such a write raised is taken back when the block ends; the thread's mask is restored.
class BFileSizeSignalBlock
{
public:
    BFileSizeSignalBlock();
    ~BFileSizeSignalBlock();
    BFileSizeSignalBlock(BFileSizeSignalBlock const&) = delete;
    BFileSizeSignalBlock& operator=(BFileSizeSignalBlock const&) = delete;

private:
    sigset_t m_previous;
    bool m_blocked = false;
};

} // namespace RezIvur
