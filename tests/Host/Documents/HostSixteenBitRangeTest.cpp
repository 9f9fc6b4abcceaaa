/*
 * Writes a 4 by 2 gray document of 16-bit samples as TIFF and checks the samples in memory, in the
 * file and after reading it back. GDAL reads the file independently of CImageFiles, so a scaling
 * error made alike in Write and Read would still show.
 */
#include "Host/Documents/CImageFiles.h"
#include "Host/Pixels/CChannelPlane.h"

#include <gdal.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstdint>
#include <cstring>
#include <string>

// The editor keeps 16-bit samples at 0..32768; files hold them at 0..65535.
TEST(HostSixteenBitRange, FilesHoldTheFullRangeAndComeBackInTheEditorsRange)
{
    QTemporaryDir folder;
    std::string const path = QDir(folder.path()).filePath("range16.tif").toStdString();
    Host::CDocumentContent content = Host::CDocumentContent::Blank(4, 2, 72, Host::kModeGray, 16);
    // Going to the file multiplies by 65535 / 32768 and rounds: 16384 becomes 32767.5 and is held
    // as 32768, and 8192 becomes 16383.75 and is held as 16384.
    struct SampleCase
    {
        int x;
        double level;
        std::uint16_t editor;
        std::uint16_t file;
    } const cases[] = {{0, 1.0, 32768, 65535}, {1, 0.5, 16384, 32768}, {2, 0.0, 0, 0}, {3, 0.25, 8192, 16384}};
    for (SampleCase const& c : cases)
        for (int y = 0; y < 2; ++y)
            content.pixels.Set(0, c.x, y, c.level);
    for (SampleCase const& c : cases)
    {
        std::uint16_t raw = 0;
        // Samples of the first row lie two bytes apart; memcpy reads them whatever the plane's
        // alignment.
        std::memcpy(&raw, content.pixels.Plane(0) + 2 * c.x, 2);
        EXPECT_EQ(raw, c.editor) << c.level;
    }
    std::string error;
    ASSERT_TRUE(Host::CImageFiles::Write(path, content, *Host::CImageFiles::FormatOfClass('TIFF'), {}, error)) << error;

    GDALAllRegister();
    GDALDatasetH const file = GDALOpen(path.c_str(), GA_ReadOnly);
    ASSERT_NE(file, nullptr);
    std::uint16_t row[4] = {};
    ASSERT_EQ(GDALRasterIO(GDALGetRasterBand(file, 1), GF_Read, 0, 0, 4, 1, row, 4, 1, GDT_UInt16, 0, 0), CE_None);
    GDALClose(file);
    for (SampleCase const& c : cases)
        EXPECT_EQ(row[c.x], c.file) << c.level;

    Host::CDocumentContent read;
    std::string format;
    ASSERT_TRUE(Host::CImageFiles::Read(path, read, format, error)) << error;
    // Covers both rows, while GDAL looked at the first one.
    EXPECT_EQ(read.pixels, content.pixels);
}
