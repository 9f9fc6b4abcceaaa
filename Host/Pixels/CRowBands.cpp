/*
 * Splits rows into bands of nearly equal size and runs them at the same time. BandCount picks the
 * number from the sample count, the cores and the rows; Run gives band 0 to the calling thread and
 * the others to new threads, then joins them. The bands share one exception slot, guarded by a
 * mutex.
 */
#include "Host/Pixels/CRowBands.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace Host
{

namespace
{

// Below this many samples a band, a thread costs more than it saves.
constexpr std::size_t kSamplesPerBand = std::size_t{1} << 18;
// Past this, the rows wait on memory rather than on the cores.
constexpr unsigned int kMaxBands = 16;

} // namespace

int32_t CRowBands::BandCount(int32_t rows, std::size_t samplesPerRow)
{
    if (rows <= 1 || samplesPerRow == 0)
        return 1;
    std::size_t const samples = static_cast<std::size_t>(rows) * samplesPerRow;
    unsigned int const cores = std::max(std::thread::hardware_concurrency(), 1u);
    std::size_t const wanted = std::max<std::size_t>(samples / kSamplesPerBand, 1);
    // 4000 rows of 4000 samples want 61 bands, so 8 cores give 8.
    return static_cast<int32_t>(std::min({wanted, static_cast<std::size_t>(std::min(cores, kMaxBands)), static_cast<std::size_t>(rows)}));
}

void CRowBands::Run(int32_t rows, std::size_t samplesPerRow, Work const& work)
{
    if (rows <= 0)
        return;
    int32_t const bands = BandCount(rows, samplesPerRow);
    // The 64-bit product cannot overflow; 10 rows in 3 bands start at 0, 3 and 6.
    auto const topOf = [rows, bands](int32_t band) { return static_cast<int32_t>(static_cast<int64_t>(rows) * band / bands); };
    if (bands == 1)
    {
        work(0, rows);
        return;
    }
    std::mutex mutex;
    std::exception_ptr error;
    auto const runBand = [&](int32_t band)
    {
        // An exception that left a thread's function would end the process.
        try
        {
            work(topOf(band), topOf(band + 1));
        }
        catch (...)
        {
            std::lock_guard<std::mutex> const lock(mutex);
            if (!error)
                error = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    // Reserved so that growing the vector cannot throw while threads are running.
    threads.reserve(static_cast<std::size_t>(bands - 1));
    int32_t band = 1;
    for (; band < bands; ++band)
    {
        try
        {
            threads.emplace_back(runBand, band);
        }
        catch (std::system_error const&)
        {
            break; // no more threads: the caller runs the rest
        }
    }
    runBand(0);
    for (; band < bands; ++band)
        runBand(band);
    for (std::thread& thread : threads)
        thread.join();
    if (error)
        std::rethrow_exception(error);
}

} // namespace Host
