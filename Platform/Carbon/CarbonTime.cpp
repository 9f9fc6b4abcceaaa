/*
 * Derives a 60 Hz tick count from the steady clock, or serves a stored value while frozen.
 */
#include "Platform/Carbon/CarbonTime.h"

#include <atomic>
#include <chrono>

namespace
{
constexpr std::int64_t kTicksPerSecond = 60;

std::atomic<bool> g_frozen{false};
std::atomic<UInt32> g_frozenTicks{0};

UInt32 SystemTicks()
{
    auto const since = std::chrono::steady_clock::now().time_since_epoch();
    auto const ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    // Multiplying before dividing keeps fractions: 50 ms gives 3 ticks. The cast wraps at 32 bits.
    return static_cast<UInt32>(static_cast<std::uint64_t>(ms * kTicksPerSecond / 1000));
}
} // namespace

extern "C" {

UInt32 TickCount(void) { return g_frozen.load() ? g_frozenTicks.load() : SystemTicks(); }

void CarbonSetTickCount(UInt32 ticks)
{
    // Stored before the flag, so a reader that sees the freeze also sees its value.
    g_frozenTicks.store(ticks);
    g_frozen.store(true);
}

void CarbonAdvanceTickCount(UInt32 ticks)
{
    if (!g_frozen.load())
        CarbonSetTickCount(SystemTicks());
    g_frozenTicks.fetch_add(ticks);
}

void CarbonUseSystemTickCount(void) { g_frozen.store(false); }

} // extern "C"
