// Every writer that replaces a file, made to fail the ways a user's disk and rights make it fail:
// each failure is reported, leaves the old file byte for byte as it was (or no file where there
// was none) and leaves no temporary file behind.

#include "FaultEnvironment.h"

#include "Host/Documents/CImageFiles.h"
#include "Platform/RezIvur/BException.h"
#include "Platform/RezIvur/BGDALDriverGuard.h"
#include "Platform/RezIvur/BGeoReference.h"
#include "Platform/RezIvur/BMathTransform.h"
#include "georeference/BRefERS.h"
#include "georeference/BRefGeoTIFF.h"
#include "georeference/BRefRSF.h"
#include "georeference/BRefTAB.h"
#include "georeference/BRefWLD.h"

#include <gtest/gtest.h>

#include <gdal.h>

#include <functional>
#include <memory>
#include <random>

#include <sys/sysmacros.h>

namespace
{

using RezIvur::BGeoReference;
using RezIvur::BString;
namespace GRM = GeoReferenceManager;

constexpr unsigned int kStrict = 3; // throw on transform and coordinate-system errors
constexpr long kWidth = 64;
constexpr long kHeight = 48;

BGeoReference Reference(int version)
{
    double const size = version == 0 ? 30.0 : 12.5;
    std::unique_ptr<RezIvur::BMathTransform> const transform(
        RezIvur::BMathTransform::CreateAffine(size, 0.0, 500000.0 + version, 0.0, -size, 4100000.0 - version));
    BGeoReference ref;
    ref.SetMathTransform(*transform);
    return ref;
}

// The first version is small and plain; the second larger than a few pages and not compressible,
// so a nearly full disk runs out in the middle of writing it.
Host::CDocumentContent Image(int version)
{
    int32_t const side = version == 0 ? 40 : 160;
    Host::CDocumentContent content = Host::CDocumentContent::Blank(side, side, 72, Host::kModeRGB, 8);
    std::mt19937 noise(7);
    for (int32_t plane = 0; plane < content.pixels.PlaneCount(); ++plane)
    {
        uint8_t* samples = content.pixels.Plane(plane);
        for (int32_t at = 0; at < side * side; ++at)
            samples[at] = version == 0 ? static_cast<uint8_t>(at % 200) : static_cast<uint8_t>(noise());
    }
    return content;
}

bool MakeTiff(std::string const& path)
{
    RezIvur::BGDALDriverGuard const guard;
    GDALDriverH const driver = GDALGetDriverByName("GTiff");
    GDALDatasetH const dataset = driver != nullptr ? GDALCreate(driver, path.c_str(), kWidth, kHeight, 1, GDT_Byte, nullptr) : nullptr;
    if (dataset == nullptr)
        return false;
    GDALClose(dataset);
    return true;
}

// One writer: `save` writes version 0 or 1 to the target and says whether it reported success
// (an exception is a reported failure).
struct Writer
{
    char const* name;
    char const* file;
    std::function<bool(std::string const&, int)> save;
    // The writer puts georeferencing into an existing image: there is nothing to save without one.
    bool intoImage = false;
};

void PrintTo(Writer const& writer, std::ostream* out)
{
    *out << writer.name;
}

template <typename Work>
bool Reported(Work const& work)
{
    try
    {
        return work();
    }
    catch (RezIvur::BException const&)
    {
        return false;
    }
}

bool SaveImage(std::string const& target, int version, PIFourCC format)
{
    std::string error;
    return Host::CImageFiles::Write(target, Image(version), *Host::CImageFiles::FormatOfClass(format), {}, error);
}

std::vector<Writer> const& Writers()
{
    static std::vector<Writer> const writers = {
        {"WorldFileStrict", "image.tfw",
         [](std::string const& t, int v) { return Reported([&] { GRM::BRefWLD::Write(BString(t), kStrict, Reference(v)); return true; }); }},
        {"WorldFileQuiet", "image.tfw",
         [](std::string const& t, int v) { return Reported([&] { return GRM::BRefWLD::Write(BString(t), Reference(v)); }); }},
        {"TabStrict", "image.tab",
         [](std::string const& t, int v) {
             return Reported([&] { GRM::BRefTAB::Write(BString(t), kStrict, Reference(v), kWidth, kHeight, BString(L"image.tif")); return true; });
         }},
        {"TabQuiet", "image.tab",
         [](std::string const& t, int v) {
             return Reported([&] { return GRM::BRefTAB::Write(BString(t), Reference(v), kWidth, kHeight, BString(L"image.tif")); });
         }},
        {"ErsStrict", "image.ers",
         [](std::string const& t, int v) {
             return Reported([&] { GRM::BRefERS::Write(BString(t), kStrict, Reference(v), kWidth, kHeight, BString(L"image.tif")); return true; });
         }},
        {"ErsQuiet", "image.ers",
         [](std::string const& t, int v) {
             return Reported([&] { return GRM::BRefERS::Write(BString(t), Reference(v), kWidth, kHeight, BString(L"image.tif")); });
         }},
        {"RsfStrict", "image.rsf",
         [](std::string const& t, int v) {
             return Reported([&] { GRM::BRefRSF::Write(BString(t), kStrict, Reference(v), kWidth, kHeight); return true; });
         }},
        {"RsfQuiet", "image.rsf",
         [](std::string const& t, int v) { return Reported([&] { return GRM::BRefRSF::Write(BString(t), Reference(v), kWidth, kHeight); }); }},
        {"GeoTiffStrict", "image.tif",
         [](std::string const& t, int v) { return Reported([&] { GRM::BRefGeoTIFF::Write(BString(t), kStrict, Reference(v)); return true; }); },
         true},
        {"GeoTiffQuiet", "image.tif",
         [](std::string const& t, int v) { return Reported([&] { return GRM::BRefGeoTIFF::Write(BString(t), Reference(v)); }); }, true},
        {"EditorTiff", "picture.tif", [](std::string const& t, int v) { return SaveImage(t, v, 'TIFF'); }},
        {"EditorPng", "picture.png", [](std::string const& t, int v) { return SaveImage(t, v, 'PNGF'); }},
        {"EditorJpeg", "picture.jpg", [](std::string const& t, int v) { return SaveImage(t, v, 'JPEG'); }},
    };
    return writers;
}

std::time_t FixedClock()
{
    return 1700000000;
}

class FailingSaves : public ::testing::TestWithParam<Writer>
{
protected:
    void SetUp() override
    {
        m_previousClock = GRM::BRefERS::SetClock(&FixedClock);
        Faults::Folder normal;
        ASSERT_TRUE(normal.IsValid());
        ASSERT_TRUE(MakeOld(normal.Path()).has_value());
        ASSERT_TRUE(GetParam().save(normal.File(GetParam().file), 1));
        m_new = Faults::ReadBytes(normal.File(GetParam().file));
        ASSERT_TRUE(m_new.has_value());
    }
    void TearDown() override { GRM::BRefERS::SetClock(m_previousClock); }

    // Makes the old file in the folder: version 0 saved by the writer itself (into a blank TIFF
    // for the GeoTIFF writer). Its bytes, or nothing when it could not be made.
    std::optional<std::string> MakeOld(std::string const& folder) const
    {
        std::string const target = folder + "/" + GetParam().file;
        if (GetParam().intoImage && !MakeTiff(target))
            return std::nullopt;
        if (!GetParam().save(target, 0))
            return std::nullopt;
        return Faults::ReadBytes(target);
    }

    // After a save that was made to fail: failure reported (or, where `mayWork`, a whole new
    // file), the old bytes kept, and nothing in the folder but what was there before.
    void ExpectKept(std::string const& folder, std::optional<std::string> const& old, std::vector<std::string> const& names,
                    bool reported, bool mayWork) const
    {
        std::string const target = folder + "/" + GetParam().file;
        std::optional<std::string> const now = Faults::ReadBytes(target);
        if (reported)
        {
            EXPECT_TRUE(mayWork) << "a save that could not be made was reported as made";
            EXPECT_TRUE(now == m_new) << "reported saved, but the file is not what the save writes";
        }
        else
        {
            EXPECT_EQ(now, old) << "the old file was changed by a failed save";
        }
        EXPECT_EQ(Faults::Names(folder), names) << "a temporary file was left behind";
    }

    GRM::BRefERS::Clock m_previousClock = nullptr;
    std::optional<std::string> m_new; // what the save writes where nothing stops it
};

TEST_P(FailingSaves, AFullDiskAtSeveralFillLevels)
{
    Faults::Folder folder;
    ASSERT_TRUE(folder.IsValid());
    // Out of room at once, after a few pages, and in the new file's last pages, where only the
    // final flush or the close finds the disk full.
    std::size_t const lastPage = m_new->size() / 4096 * 4096;
    std::vector<std::size_t> levels = {0, 4096, 16384, 65536};
    for (std::size_t const near : {lastPage, lastPage - std::min(lastPage, std::size_t{4096})})
        if (near > 0)
            levels.push_back(near);
    for (std::size_t const left : levels)
    {
        SCOPED_TRACE("bytes left: " + std::to_string(left));
        Faults::SmallDisk disk(folder.File("disk"), 1024 * 1024);
        if (!disk.Mounted())
            GTEST_SKIP() << "a small file system cannot be mounted here (needs the administrator's rights)";
        std::optional<std::string> const old = MakeOld(disk.Path());
        ASSERT_TRUE(old.has_value());
        ASSERT_TRUE(disk.FillLeaving("filler", left));
        std::vector<std::string> const names = Faults::Names(disk.Path());
        bool const reported = GetParam().save(disk.File(GetParam().file), 1);
        ExpectKept(disk.Path(), old, names, reported, left > 0);
    }
}

TEST_P(FailingSaves, AFullDiskLeavesNoNewFile)
{
    Faults::Folder folder;
    ASSERT_TRUE(folder.IsValid());
    Faults::SmallDisk disk(folder.File("disk"), 256 * 1024);
    if (!disk.Mounted())
        GTEST_SKIP() << "a small file system cannot be mounted here (needs the administrator's rights)";
    ASSERT_TRUE(disk.FillLeaving("filler", 0));
    bool const reported = GetParam().save(disk.File(GetParam().file), 1);
    ExpectKept(disk.Path(), std::nullopt, {"filler"}, reported, false);
}

TEST_P(FailingSaves, AFileSizeLimit)
{
    Faults::Folder folder;
    ASSERT_TRUE(folder.IsValid());
    std::optional<std::string> const old = MakeOld(folder.Path());
    ASSERT_TRUE(old.has_value());
    std::vector<std::string> const names = Faults::Names(folder.Path());
    for (rlim_t const limit : {rlim_t{0}, rlim_t{64}, rlim_t{4096}})
    {
        SCOPED_TRACE("limit: " + std::to_string(limit));
        // SIGXFSZ at its default action ends the child unless the writer handles the limit.
        int const code = Faults::InChild(
            [limit] {
                int const quiet = ::open("/dev/null", O_WRONLY);
                ::dup2(quiet, 1);
                ::dup2(quiet, 2);
                rlimit lowered{};
                ::getrlimit(RLIMIT_FSIZE, &lowered);
                lowered.rlim_cur = limit;
                return ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
            },
            [&] { return GetParam().save(folder.File(GetParam().file), 1) ? 1 : 0; });
        ASSERT_NE(code, -1) << "the save ended the process";
        ASSERT_NE(code, 125);
        ExpectKept(folder.Path(), old, names, code == 1, limit >= 4096);
        if (code == 1)
            return; // the new file is in place; smaller limits were tried first
    }
}

TEST_P(FailingSaves, AReadOnlyFileEvenForTheAdministrator)
{
    Faults::Folder folder;
    ASSERT_TRUE(folder.IsValid());
    std::optional<std::string> const old = MakeOld(folder.Path());
    ASSERT_TRUE(old.has_value());
    std::string const target = folder.File(GetParam().file);
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    std::vector<std::string> const names = Faults::Names(folder.Path());
    bool const reported = GetParam().save(target, 1);
    ExpectKept(folder.Path(), old, names, reported, false);
    struct stat status{};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0444u);
}

TEST_P(FailingSaves, AReadOnlyFolder)
{
    Faults::Folder folder;
    ASSERT_TRUE(folder.IsValid());
    std::string const inner = folder.File("locked");
    ASSERT_EQ(::mkdir(inner.c_str(), 0755), 0);
    std::optional<std::string> const old = MakeOld(inner);
    ASSERT_TRUE(old.has_value());
    std::string const target = inner + "/" + GetParam().file;
    ASSERT_EQ(::chmod(target.c_str(), 0666), 0); // the file itself may be written
    ASSERT_EQ(::chmod(inner.c_str(), 0555), 0);
    std::vector<std::string> const names = Faults::Names(inner);
    int const code = Faults::InChild(Faults::BecomeUnprivileged, [&] { return GetParam().save(target, 1) ? 1 : 0; });
    ASSERT_NE(code, -1);
    ASSERT_NE(code, 125) << "cannot become an unprivileged user";
    ExpectKept(inner, old, names, code == 1, false);
}

// A device or FIFO given as the file to save: refused at once, and still what it was.
TEST_P(FailingSaves, ADeviceOrAFifo)
{
    Faults::Folder folder;
    ASSERT_TRUE(folder.IsValid());
    std::string const target = folder.File(GetParam().file);
    for (bool const fifo : {false, true})
    {
        SCOPED_TRACE(fifo ? "FIFO" : "device");
        bool const made = fifo ? ::mkfifo(target.c_str(), 0666) == 0
                               : ::mknod(target.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 || ::symlink("/dev/null", target.c_str()) == 0;
        ASSERT_TRUE(made);
        std::vector<std::string> const names = Faults::Names(folder.Path());
        // A writer that opened the FIFO would wait for a reader forever.
        int const code = Faults::InChild([] { return true; }, [&] { return GetParam().save(target, 1) ? 1 : 0; }, 20);
        EXPECT_EQ(code, 0) << "not refused (1) or did not end (-1)";
        struct stat status{};
        ASSERT_EQ(::stat(target.c_str(), &status), 0);
        EXPECT_TRUE(fifo ? S_ISFIFO(status.st_mode) : S_ISCHR(status.st_mode)) << "the special file was replaced";
        EXPECT_EQ(Faults::Names(folder.Path()), names);
        ::unlink(target.c_str());
    }
}

// The writers that report a failure as an exception, and what their failure says.
struct StrictWriter
{
    char const* name;
    char const* file;
    std::function<void(BString const&)> write;
    bool intoImage = false;
};

std::vector<StrictWriter> const& StrictWriters()
{
    static std::vector<StrictWriter> const writers = {
        {"WorldFile", "image.tfw", [](BString const& t) { GRM::BRefWLD::Write(t, kStrict, Reference(1)); }},
        {"Tab", "image.tab",
         [](BString const& t) { GRM::BRefTAB::Write(t, kStrict, Reference(1), kWidth, kHeight, BString(L"image.tif")); }},
        {"Ers", "image.ers",
         [](BString const& t) { GRM::BRefERS::Write(t, kStrict, Reference(1), kWidth, kHeight, BString(L"image.tif")); }},
        {"Rsf", "image.rsf", [](BString const& t) { GRM::BRefRSF::Write(t, kStrict, Reference(1), kWidth, kHeight); }},
        {"GeoTiff", "image.tif", [](BString const& t) { GRM::BRefGeoTIFF::Write(t, kStrict, Reference(1)); }, true},
    };
    return writers;
}

// The detailed message of the write's failure; empty when it did not fail.
std::string FailureOf(StrictWriter const& writer, std::string const& target)
{
    try
    {
        writer.write(BString(target));
        return "";
    }
    catch (RezIvur::BException const& failure)
    {
        return failure.GetDetailedMessage().ToUtf8();
    }
}

void ExpectNamedCause(std::string const& message, std::string const& target, char const* cause)
{
    EXPECT_NE(message.find(cause), std::string::npos) << message;
    EXPECT_NE(message.find(target), std::string::npos) << message;
    EXPECT_EQ(message.find("Current access to the file"), std::string::npos) << "a full disk is no access right: " << message;
}

TEST(FailingSaveMessages, AFullDiskIsNamedWithTheFile)
{
    for (StrictWriter const& writer : StrictWriters())
    {
        SCOPED_TRACE(writer.name);
        Faults::Folder folder;
        ASSERT_TRUE(folder.IsValid());
        Faults::SmallDisk disk(folder.File("disk"), 256 * 1024);
        if (!disk.Mounted())
            GTEST_SKIP() << "a small file system cannot be mounted here (needs the administrator's rights)";
        std::string const target = disk.File(writer.file);
        ASSERT_TRUE(!writer.intoImage || MakeTiff(target));
        ASSERT_TRUE(disk.FillLeaving("filler", 0));
        ExpectNamedCause(FailureOf(writer, target), target, "the disk is full (No space left on device)");
    }
}

TEST(FailingSaveMessages, AFileSizeLimitIsNamedWithTheFile)
{
    for (StrictWriter const& writer : StrictWriters())
    {
        SCOPED_TRACE(writer.name);
        Faults::Folder folder;
        ASSERT_TRUE(folder.IsValid());
        std::string const target = folder.File(writer.file);
        ASSERT_TRUE(!writer.intoImage || MakeTiff(target));
        // The message comes back through a pipe, which the limit does not bound.
        int channel[2] = {-1, -1};
        ASSERT_EQ(::pipe(channel), 0);
        int const code = Faults::InChild(
            [] {
                rlimit lowered{};
                ::getrlimit(RLIMIT_FSIZE, &lowered);
                lowered.rlim_cur = 64;
                return ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
            },
            [&] {
                std::string const message = FailureOf(writer, target);
                return ::write(channel[1], message.data(), message.size()) == static_cast<ssize_t>(message.size()) ? 0 : 1;
            });
        ::close(channel[1]);
        std::string message;
        char buffer[512];
        for (ssize_t got = 0; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
            message.append(buffer, static_cast<std::size_t>(got));
        ::close(channel[0]);
        ASSERT_EQ(code, 0) << "the write ended the process or its message was lost";
        ExpectNamedCause(message, target, "the file-size limit is reached (File too large)");
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, FailingSaves, ::testing::ValuesIn(Writers()),
                         [](::testing::TestParamInfo<Writer> const& param) { return std::string(param.param.name); });

} // namespace
