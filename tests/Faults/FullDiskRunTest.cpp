// Saves through the editor on a disk with room for the image but not for its georeferencing:
// Convert to GeoTIFF over a good GeoTIFF leaves it byte for byte as it was and says the disk is
// full, and a Save As leaves no world file of an older image beside the new one.

#include "FaultEnvironment.h"

#include "tests/Host/Program/HostProgramRun.h"

#include <gtest/gtest.h>

#include <gdal.h>

#include <QFile>
#include <QString>

#include <array>
#include <random>
#include <string>

namespace
{

// One image is 160 x 160 x 3 = 76800 bytes of samples, about 19 pages of 4096 bytes, so it fits
// several times on the disks of one and two megabytes used below.
constexpr int kSide = 160;
// GDAL's order: left edge, pixel width, row shear, top edge, column shear, pixel height, which is
// negative when rows run southwards. Here 160 pixels of 0.01 span 10 to 11.6 across and 50 down to
// 48.4.
std::array<double, 6> const kMapTransform = {10.0, 0.01, 0.0, 50.0, 0.0, -0.01};
// Far from the map's transform on purpose: a first value of 500000 or 10 tells whose
// georeferencing a file carries.
std::array<double, 6> const kGoodTransform = {500000.0, 30.0, 0.0, 4100000.0, 0.0, -30.0};

// An RGB image of noise (so that it does not compress) written by GDAL's driver of that name.
bool MakeImage(std::string const& path, char const* driverName, std::array<double, 6> const* transform, char const* wkt)
{
    GDALAllRegister();
    GDALDatasetH const memory = GDALCreate(GDALGetDriverByName("MEM"), "", kSide, kSide, 3, GDT_Byte, nullptr);
    if (memory == nullptr)
        return false;
    // The fixed seed gives the same samples on each call, and the one generator runs on through
    // the bands, so they differ from each other.
    std::mt19937 noise(11);
    std::string samples(static_cast<std::size_t>(kSide) * kSide, '\0');
    bool ok = true;
    for (int band = 1; band <= 3 && ok; ++band)
    {
        for (char& sample : samples)
            sample = static_cast<char>(noise());
        ok = GDALRasterIO(GDALGetRasterBand(memory, band), GF_Write, 0, 0, kSide, kSide, samples.data(), kSide, kSide,
                          GDT_Byte, 0, 0) == CE_None;
    }
    if (ok && transform != nullptr)
        GDALSetGeoTransform(memory, const_cast<double*>(transform->data()));
    if (ok && wkt != nullptr)
        GDALSetProjection(memory, wkt);
    // The non-strict copy (FALSE) lets a driver write an image it cannot hold exactly, as JPEG
    // with its loss. After a failed fill nothing is written, but the memory dataset is still
    // closed below.
    GDALDatasetH const written = ok ? GDALCreateCopy(GDALGetDriverByName(driverName), path.c_str(), memory, FALSE, nullptr, nullptr, nullptr) : nullptr;
    GDALClose(memory);
    if (written == nullptr)
        return false;
    // GDAL may hold back data until the dataset is closed, so the file can be read or measured
    // only after this.
    GDALClose(written);
    return true;
}

std::string WorldFile(std::array<double, 6> const& t)
{
    std::string text;
    // A world file names the centre of the top left pixel, GDAL its outer corner, hence the half
    // pixel: 10 + 0.01 / 2 = 10.005 and 50 - 0.01 / 2 = 49.995 for the map.
    for (double const value : {t[1], t[4], t[2], t[5], t[0] + t[1] / 2, t[3] + t[5] / 2})
        text += std::to_string(value) + "\n";
    return text;
}

std::size_t WholePages(std::size_t bytes)
{
    // A tmpfs hands out whole pages, so a file's cost is its size rounded up: 4096 stays 4096,
    // 4097 becomes 8192, 0 stays 0.
    return (bytes + 4095) / 4096 * 4096;
}

class FullDiskRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_work.IsValid());
        m_source = m_work.File("map.jpg");
        ASSERT_TRUE(MakeImage(m_source, "JPEG", nullptr, nullptr));
        // The JPEG is made without a transform or projection, so its position comes from this file
        // beside it, and its coordinate system from the event that Play puts first.
        Faults::WriteBytes(m_work.File("map.jgw"), WorldFile(kMapTransform));
    }

    // Plays the steps (JSON objects, joined by commas) after opening the map and giving it WGS 84.
    HostProgramTest::SHostRun Play(QString const& steps, char const* name)
    {
        QString const script = QString::fromStdString(m_work.File(name));
        QFile file(script);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and Play has to
        // return a run.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The two-argument arg() fills both places in one pass, so a percent sign inside the path
        // or the steps is not taken for a place to fill.
        file.write(QString(R"([
            {"open": "%1"},
            {"event": "ASCS", "descriptor": {"CSCo": "WGS84_coordinate_system", "CSIs": "GC"}},
            %2
        ])")
                       .arg(QString::fromStdString(m_source), steps)
                       .toUtf8());
        // Closing flushes the script, which the run reads by its path.
        file.close();
        return HostProgramTest::RunHostScript(script, QString::fromStdString(m_work.Path()), QString::fromStdString(m_settings.Path()));
    }

    Faults::Folder m_work;
    Faults::Folder m_settings;
    std::string m_source;
};

QString ConvertStep(std::string const& target)
{
    return QString(R"({"event": "ACGT", "descriptor": {"DFPh": "%1"}})").arg(QString::fromStdString(target));
}

QString SaveAsStep(std::string const& target)
{
    return QString(R"({"save": "%1", "as": "JPEG"})").arg(QString::fromStdString(target));
}

TEST_F(FullDiskRun, ConvertToGeoTiffOverAGoodGeoTiffLeavesItAsItWasAndNamesTheFullDisk)
{
    // The size of the converted file where nothing stops the conversion.
    std::string const roomy = m_work.File("roomy.tif");
    HostProgramTest::SHostRun const normal = Play(ConvertStep(roomy) + R"(, {"event": "Cls "})", "roomy.json");
    ASSERT_TRUE(normal.finished);
    ASSERT_EQ(normal.exitCode, 0) << normal.printed.toStdString() << normal.errors.toStdString();
    // The room left on the small disk is worked out from this measured size, so the test follows
    // the encoder and needs no fixed number.
    std::optional<std::string> const converted = Faults::ReadBytes(roomy);
    ASSERT_TRUE(converted.has_value());

    // Being local to the test, the disk is unmounted before the fixture removes the folder that
    // holds it.
    Faults::SmallDisk disk(m_work.File("disk"), 2 * 1024 * 1024);
    if (!disk.Mounted())
        GTEST_SKIP() << "a small file system cannot be mounted here (needs the administrator's rights)";
    std::string const good = disk.File("good.tif");
    ASSERT_TRUE(MakeImage(good, "GTiff", &kGoodTransform, "EPSG:32633"));
    std::optional<std::string> const before = Faults::ReadBytes(good);
    ASSERT_TRUE(before.has_value());
    // Room for the new pixels, not for writing the georeferencing into them as well.
    ASSERT_TRUE(disk.FillLeaving("filler", WholePages(converted->size()) + converted->size() / 2));
    // Listed after the filler is written, so any difference later comes from the conversion. For a
    // converted size of 77000 bytes the filler leaves at most 77824 + 38500 = 116324, less than
    // two such files need.
    std::vector<std::string> const names = Faults::Names(disk.Path());

    HostProgramTest::SHostRun const run = Play(ConvertStep(good), "full.json");
    ASSERT_TRUE(run.finished);
    // A missing file reads as an empty optional, so deleting the good GeoTIFF fails here as well
    // as changing it.
    EXPECT_EQ(Faults::ReadBytes(good), before) << "the good GeoTIFF was changed by a conversion that failed\n"
                                               << run.printed.toStdString();
    EXPECT_EQ(Faults::Names(disk.Path()), names) << "a temporary or reference file was left behind\n"
                                                 << run.printed.toStdString() << run.errors.toStdString();
    // simplified() turns line breaks and runs of spaces into single spaces, so a wrapped message
    // still matches.
    EXPECT_TRUE(run.printed.simplified().contains("the disk is full (No space left on device)")) << run.printed.toStdString();
    EXPECT_FALSE(run.printed.simplified().contains("Current access to the file")) << run.printed.toStdString();
    HostProgramTest::SRasterFile kept;
    ASSERT_TRUE(HostProgramTest::ReadRasterFile(QString::fromStdString(good), kept));
    ASSERT_TRUE(kept.hasGeoTransform);
    EXPECT_EQ(kept.geoTransform[0], kGoodTransform[0]);
}

TEST_F(FullDiskRun, ASaveAsWhoseWorldFileCannotBeWrittenLeavesNoWorldFileOfAnOlderImage)
{
    std::string const roomy = m_work.File("roomy.jpg");
    HostProgramTest::SHostRun const normal = Play(SaveAsStep(roomy) + R"(, {"event": "Cls "})", "roomy.json");
    ASSERT_TRUE(normal.finished);
    ASSERT_EQ(normal.exitCode, 0) << normal.printed.toStdString() << normal.errors.toStdString();
    std::optional<std::string> const saved = Faults::ReadBytes(roomy);
    ASSERT_TRUE(saved.has_value());
    // Shows that a save writes its world file under this name; the stale file below must stand
    // exactly where the new one would go.
    ASSERT_TRUE(Faults::ReadBytes(m_work.File("roomy.tfw")).has_value())
        << "the world file of a saved JPEG is expected under the name .tfw\n" << normal.printed.toStdString();

    Faults::SmallDisk disk(m_work.File("disk"), 1024 * 1024);
    if (!disk.Mounted())
        GTEST_SKIP() << "a small file system cannot be mounted here (needs the administrator's rights)";
    std::string const stale = disk.File("good.tfw");
    // Written before the filler, so its page is already taken when the free space is measured.
    Faults::WriteBytes(stale, WorldFile(kGoodTransform));
    // Room for the image's pages and not one more.
    ASSERT_TRUE(disk.FillLeaving("filler", WholePages(saved->size())));

    HostProgramTest::SHostRun const run = Play(SaveAsStep(disk.File("good.jpg")), "full.json");
    ASSERT_TRUE(run.finished);
    ASSERT_TRUE(Faults::ReadBytes(disk.File("good.jpg")).has_value()) << "the image itself had room\n" << run.printed.toStdString();
    EXPECT_FALSE(Faults::ReadBytes(stale).has_value())
        << "the older image's world file is left to describe the new image\n" << run.printed.toStdString();
    EXPECT_TRUE(run.printed.simplified().contains("the disk is full (No space left on device)")) << run.printed.toStdString();
    // The exact list also rules out a temporary file left by the failed save.
    EXPECT_EQ(Faults::Names(disk.Path()), (std::vector<std::string>{"filler", "good.jpg"}));
}

} // namespace
