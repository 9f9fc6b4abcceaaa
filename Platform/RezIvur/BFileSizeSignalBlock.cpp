#include "Platform/RezIvur/BFileSizeSignalBlock.h"

#include <pthread.h>
#include <time.h>

namespace RezIvur
{

BFileSizeSignalBlock::BFileSizeSignalBlock()
{
    sigset_t block;
    sigemptyset(&block);
    sigaddset(&block, SIGXFSZ);
    sigemptyset(&m_previous);
    m_blocked = ::pthread_sigmask(SIG_BLOCK, &block, &m_previous) == 0 && !sigismember(&m_previous, SIGXFSZ);
}

BFileSizeSignalBlock::~BFileSizeSignalBlock()
{
    if (!m_blocked)
        return;
    // Only this block held the signal back, so a pending one was raised by a write made under it.
    sigset_t signal;
    sigemptyset(&signal);
    sigaddset(&signal, SIGXFSZ);
    timespec const now = {0, 0};
    while (::sigtimedwait(&signal, nullptr, &now) == SIGXFSZ)
    {
    }
    ::pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
}

} // namespace RezIvur
