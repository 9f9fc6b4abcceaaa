#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace Host
{

// Work over the rows of a plane, split into bands of rows that run on threads of their own when
// there are enough samples to pay for the threads. Bands never share a row, so work that writes
// only its own rows needs no locks.
class CRowBands
{
public:
    using Work = std::function<void(int32_t top, int32_t bottom)>;

    // Runs work(top, bottom) over bands that together cover the rows [0, rows) once each, and
    // returns when all have run. The first exception a band throws is thrown here, after every
    // band has ended.
    static void Run(int32_t rows, std::size_t samplesPerRow, Work const& work);

    // The bands `rows` rows are split into for that many samples a row (1 when the work is small).
    static int32_t BandCount(int32_t rows, std::size_t samplesPerRow);
};

} // namespace Host
