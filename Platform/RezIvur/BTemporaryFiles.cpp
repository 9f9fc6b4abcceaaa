/*
 * Keeps temporary paths in a fixed table in static storage, so that a signal handler can unlink
 * them without allocating memory. Add claims a slot and returns its index, Remove frees the slot
 * by that index, and DeleteAll unlinks whatever is listed, called directly or from the handler
 * that DeleteOnTermination installs.
 */
#include "Platform/RezIvur/BTemporaryFiles.h"

#include <array>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>

#include <unistd.h>

namespace RezIvur
{

namespace
{

struct Entry
{
    std::atomic<int> state{0}; // 0 free, 1 being filled or emptied, 2 listed
    char path[PATH_MAX] = {};
};

constexpr std::size_t kEntries = 64;

std::array<Entry, kEntries>& Entries()
{
    static std::array<Entry, kEntries> entries;
    return entries;
}

extern "C" void DeleteAndEnd(int signal)
{
    BTemporaryFiles::DeleteAll();
    // The default action has to be back before the raise; otherwise the raised signal would run
    // this handler again instead of ending the process.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

int BTemporaryFiles::Add(std::string const& path)
{
    if (path.size() >= PATH_MAX)
        return -1;
    auto& entries = Entries();
    for (std::size_t at = 0; at < kEntries; ++at)
    {
        int free = 0;
        // Going from 0 to 1 gives the slot to one caller only. State 2 follows after the copy, so
        // DeleteAll skips a half-written path.
        if (!entries[at].state.compare_exchange_strong(free, 1))
            continue;
        std::memcpy(entries[at].path, path.c_str(), path.size() + 1);
        entries[at].state.store(2);
        return static_cast<int>(at);
    }
    return -1;
}

void BTemporaryFiles::Remove(int entry) noexcept
{
    if (entry < 0 || static_cast<std::size_t>(entry) >= kEntries)
        return;
    Entries()[static_cast<std::size_t>(entry)].state.store(0);
}

void BTemporaryFiles::DeleteAll() noexcept
{
    for (Entry& entry : Entries())
        if (entry.state.load() == 2)
            ::unlink(entry.path);
}

void BTemporaryFiles::DeleteOnTermination()
{
    Entries(); // made before any signal can need it
    struct sigaction action = {};
    action.sa_handler = DeleteAndEnd;
    sigemptyset(&action.sa_mask);
    for (int const signal : {SIGINT, SIGTERM, SIGHUP})
    {
        struct sigaction previous = {};
        // A signal the process was told to ignore stays ignored.
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &action, nullptr);
    }
}

} // namespace RezIvur
