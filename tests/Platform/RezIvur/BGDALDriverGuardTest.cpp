// GDAL's driver manager is process-wide, so these cases run in a program of their own, in the
// order written: the first sees a process in which nothing has registered GDAL yet.

#include "Platform/RezIvur/BGDALDriverGuard.h"

#include <gdal.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

using RezIvur::BGDALDriverGuard;

TEST(BGDALDriverGuard, AGuardWithoutDriversRegistersNothing)
{
    ASSERT_EQ(GDALGetDriverCount(), 0);
    {
        BGDALDriverGuard const light(false);
        EXPECT_EQ(BGDALDriverGuard::GetCount(), 1);
        EXPECT_FALSE(BGDALDriverGuard::AreDriversRegistered());
        EXPECT_EQ(GDALGetDriverCount(), 0);
    }
    EXPECT_EQ(BGDALDriverGuard::GetCount(), 0);
}

TEST(BGDALDriverGuard, DriversRegisteredOnceStayAfterTheLastGuardGoes)
{
    {
        BGDALDriverGuard const outer;
        EXPECT_TRUE(BGDALDriverGuard::AreDriversRegistered());
        {
            BGDALDriverGuard const inner;
            EXPECT_EQ(BGDALDriverGuard::GetCount(), 2);
        }
        EXPECT_EQ(BGDALDriverGuard::GetCount(), 1);
    }
    EXPECT_EQ(BGDALDriverGuard::GetCount(), 0);
    EXPECT_TRUE(BGDALDriverGuard::AreDriversRegistered());
    GDALDriverH const gtiff = GDALGetDriverByName("GTiff");
    ASSERT_NE(gtiff, nullptr);
    int const drivers = GDALGetDriverCount();

    // Later guards register nothing again: the very same drivers serve them.
    {
        BGDALDriverGuard const again;
        EXPECT_EQ(GDALGetDriverByName("GTiff"), gtiff);
        EXPECT_EQ(GDALGetDriverCount(), drivers);
    }
    EXPECT_EQ(GDALGetDriverByName("GTiff"), gtiff);
}

// A dataset the program opened itself stays usable while guards come and go on other threads.
TEST(BGDALDriverGuard, ADatasetOpenedOutsideOutlivesGuardsOnOtherThreads)
{
    GDALAllRegister();
    GDALDriverH const memory = GDALGetDriverByName("MEM");
    ASSERT_NE(memory, nullptr);
    GDALDatasetH const dataset = GDALCreate(memory, "", 4, 3, 1, GDT_Byte, nullptr);
    ASSERT_NE(dataset, nullptr);

    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([] {
            for (int j = 0; j < 50; ++j)
                BGDALDriverGuard const guard(j % 2 == 0);
        });
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(BGDALDriverGuard::GetCount(), 0);
    EXPECT_EQ(GDALGetDriverByName("MEM"), memory);
    EXPECT_EQ(GDALGetDatasetDriver(dataset), memory);
    EXPECT_EQ(GDALGetRasterXSize(dataset), 4);
    GDALClose(dataset);
}
