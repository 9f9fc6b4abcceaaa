/*
 * Checks how CRowBands divides rows among calls of a work function: the half-open bands cover each
 * row exactly once, and an exception from one band leaves Run only after the others have ended.
 * The counters are atomic so that bands running at the same time can share them.
 */
#include "Host/Pixels/CRowBands.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace
{

using Host::CRowBands;

TEST(HostRowBandsTest, EveryRowIsWorkedOnceWhetherTheRowsAreSplitOrNot)
{
    struct Case
    {
        int32_t rows;
        std::size_t samplesPerRow;
    };
    Case const cases[] = {{0, 100}, {1, 1u << 24}, {7, 3}, {1000, 1}, {97, 1u << 16}, {10007, 4096}, {3, 1u << 22}};
    for (Case const& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.rows << " rows of " << c.samplesPerRow);
        std::vector<std::atomic<int>> worked(static_cast<std::size_t>(c.rows));
        CRowBands::Run(c.rows, c.samplesPerRow,
                       [&](int32_t top, int32_t bottom)
                       {
                           // A failed assertion leaves only this band's call; its rows then stay
                           // uncounted and fail the check below as well.
                           ASSERT_LE(0, top);
                           ASSERT_LE(top, bottom);
                           ASSERT_LE(bottom, c.rows);
                           for (int32_t row = top; row < bottom; ++row)
                               ++worked[static_cast<std::size_t>(row)];
                       });
        for (int32_t row = 0; row < c.rows; ++row)
            ASSERT_EQ(worked[static_cast<std::size_t>(row)].load(), 1) << "row " << row;
    }
}

TEST(HostRowBandsTest, AFailingBandReachesTheCallerAfterEveryBandHasEnded)
{
    int32_t const rows = 4096;
    std::atomic<int32_t> worked{0};
    EXPECT_THROW(CRowBands::Run(rows, 4096,
                                [&](int32_t top, int32_t bottom)
                                {
                                    // The band from row 0 throws before it counts anything. With
                                    // four bands it would hold 1024 of the 4096 rows, leaving 3072
                                    // counted.
                                    if (top == 0)
                                        throw std::runtime_error("band failed");
                                    worked += bottom - top;
                                }),
                 std::runtime_error);
    // The other bands ran to their end before the failure was thrown.
    EXPECT_EQ(worked.load(), rows - (rows / CRowBands::BandCount(rows, 4096)));
}

} // namespace
