#include "georeference/BGeoTIFFWorkingCopy.h"

#include "georeference/BGeoTIFFDataset.h"
#include "georeference/BRefGeoTIFF.h"
#include "support/GdalRefTestSupport.h"
#include "support/TextRefTestSupport.h"

#include "Platform/RezIvur/BException.h"

#include <cpl_vsi.h>
#include <gdal_alg.h>
#include <gdal_priv.h>
#include <gtest/gtest.h>

#include <QDir>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using GeoReferenceManager::BGeoTIFFDataset;
using GeoReferenceManager::BGeoTIFFWorkingCopy;
using GeoReferenceManager::BRefGeoTIFF;
using RezIvur::BGeoReference;
using RezIvur::BString;
using namespace GdalRefTest;

namespace
{

constexpr Affine kWritten{30, 0, 500000, 0, -30, 4000000};
constexpr Affine kRewritten{10, 0, 300000, 0, -10, 5000000};
// Large enough to be edited where it lies.
constexpr int kLargeWidth = 1024;
constexpr int kLargeHeight = 1100;

std::optional<std::string> Bytes(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ino_t InodeOf(std::string const& path)
{
    struct stat status{};
    return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

QStringList Names(std::string const& folder)
{
    return QDir(QString::fromStdString(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A TIFF with a pattern in its pixels, so that a changed pixel shows in the checksum.
bool MakePatternedTiff(std::string const& path, int width, int height)
{
    RezIvur::BGDALDriverGuard drivers;
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GTiff");
    GDALDataset* dataset = driver ? driver->Create(path.c_str(), width, height, 1, GDT_Byte, nullptr) : nullptr;
    if (dataset == nullptr)
        return false;
    std::vector<unsigned char> row(static_cast<std::size_t>(width));
    bool ok = true;
    for (int y = 0; y < height && ok; ++y)
    {
        for (int x = 0; x < width; ++x)
            row[static_cast<std::size_t>(x)] = static_cast<unsigned char>((x * 7 + y * 13) & 0xff);
        ok = dataset->GetRasterBand(1)->RasterIO(GF_Write, 0, y, width, 1, row.data(), width, 1, GDT_Byte, 0, 0, nullptr) == CE_None;
    }
    GDALClose(dataset);
    return ok;
}

int ChecksumOf(std::string const& path)
{
    RezIvur::BGDALDriverGuard drivers;
    GDALDatasetH const dataset = GDALOpen(path.c_str(), GA_ReadOnly);
    if (dataset == nullptr)
        return -1;
    int const sum = GDALChecksumImage(GDALGetRasterBand(dataset, 1), 0, 0, GDALGetRasterXSize(dataset), GDALGetRasterYSize(dataset));
    GDALClose(dataset);
    return sum;
}

BGeoReference Utm(Affine const& affine)
{
    BGeoReference ref = WithAffine(affine);
    ref.SetCoordSys(Epsg("32633"));
    return ref;
}

void ExpectGeoreferenced(std::string const& path, Affine const& affine, int width, int height)
{
    GdalView const gdal = ReadWithGdal(path);
    ASSERT_TRUE(gdal.opened);
    ASSERT_TRUE(gdal.hasGeoTransform);
    EXPECT_LT(PixelError(gdal.geoTransform, affine, width, height), 1e-9);
    EXPECT_TRUE(SameCoordSys(gdal.projection, WktOf("EPSG:32633")));
}

struct SizeCase
{
    char const* name;
    int width;
    int height;
    bool large;
    bool hardLinked;
};

class GeoTIFFWorkingCopyTest : public ::testing::TestWithParam<SizeCase>
{
protected:
    TextRefTest::Folder m_folder;
};

// Whatever way the edit lands, GDAL reads the new georeference over the same pixels, twice over,
// and nothing is left beside the file. A large file keeps its inode and every byte of the old
// file but the header's pointer; a file with another name is replaced (that name keeps the old
// bytes), and edited where it lies the next time, when it has no other name.
TEST_P(GeoTIFFWorkingCopyTest, TheGeoreferenceLandsOverTheSamePixels)
{
    SizeCase const& c = GetParam();
    std::string const path = m_folder.Path("image.tif");
    ASSERT_TRUE(MakePatternedTiff(path, c.width, c.height));
    std::string const link = m_folder.Path("other-name.tif");
    if (c.hardLinked)
    {
        ASSERT_EQ(::link(path.c_str(), link.c_str()), 0);
    }
    std::optional<std::string> const before = Bytes(path);
    ASSERT_TRUE(before.has_value());
    int const pixels = ChecksumOf(path);
    QStringList const names = Names(m_folder.Path(""));

    for (Affine const& affine : {kWritten, kRewritten})
    {
        // Before each write: a freed inode's number may come back for a new file.
        ino_t const inode = InodeOf(path);
        bool const linked = c.hardLinked && affine == kWritten;
        BRefGeoTIFF::Write(BString(path), 3, Utm(affine));
        ExpectGeoreferenced(path, affine, c.width, c.height);
        EXPECT_EQ(ChecksumOf(path), pixels);
        EXPECT_EQ(Names(m_folder.Path("")), names) << "a working file was left behind";
        EXPECT_EQ(InodeOf(path) == inode, c.large && !linked);
    }
    std::optional<std::string> const after = Bytes(path);
    ASSERT_TRUE(after.has_value());
    if (c.large && !c.hardLinked)
    {
        ASSERT_GT(after->size(), before->size());
        EXPECT_EQ(after->substr(0, 4), before->substr(0, 4));
        EXPECT_EQ(after->substr(8, before->size() - 8), before->substr(8)) << "bytes of the old file were changed";
    }
    if (c.hardLinked)
    {
        EXPECT_EQ(Bytes(link), before) << "the other name's file was changed";
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, GeoTIFFWorkingCopyTest,
                         ::testing::Values(SizeCase{"Small", 8, 8, false, false},
                                           SizeCase{"Large", kLargeWidth, kLargeHeight, true, false},
                                           SizeCase{"LargeWithAnotherName", kLargeWidth, kLargeHeight, true, true}),
                         [](::testing::TestParamInfo<SizeCase> const& tested) { return std::string(tested.param.name); });

// A copy that is never committed leaves the file byte for byte, and its name opens nothing once
// it is gone (nor does any other name under the same prefix).
TEST(GeoTIFFWorkingCopy, ADroppedCopyLeavesTheFileAsItWas)
{
    TextRefTest::Folder folder;
    std::string const path = folder.Path("image.tif");
    ASSERT_TRUE(MakePatternedTiff(path, kLargeWidth, kLargeHeight));
    std::optional<std::string> const before = Bytes(path);
    std::string name;
    {
        BGeoTIFFWorkingCopy copy{BString(path)};
        ASSERT_TRUE(copy.Create()) << copy.GetError();
        name = copy.GetPath().ToUtf8();
        std::unique_ptr<BGeoTIFFDataset> tiff = BGeoTIFFDataset::Open(copy.GetPath(), BGeoTIFFDataset::EAccess::kUpdate);
        ASSERT_TRUE(tiff);
        GeoTransform gt{500000, 30, 0, 4000000, 0, -30};
        ASSERT_EQ(tiff->Dataset().SetGeoTransform(gt.data()), CE_None);
        ASSERT_TRUE(tiff->Close());
        GdalView const seen = ReadWithGdal(name);
        EXPECT_TRUE(seen.hasGeoTransform) << "the copy does not hold what was written into it";
        EXPECT_FALSE(ReadWithGdal(path).hasGeoTransform) << "the file changed before the commit";
    }
    EXPECT_EQ(Bytes(path), before);
    EXPECT_FALSE(BGeoTIFFDataset::Open(BString(name), BGeoTIFFDataset::EAccess::kReadOnly));
    std::string const guessed = name.substr(0, name.find('/', 1) + 1) + "1-1/image.tif";
    EXPECT_FALSE(BGeoTIFFDataset::Open(BString(guessed), BGeoTIFFDataset::EAccess::kReadOnly));
}

// An edit that changes bytes inside the old file cannot land where the file lies: the edited
// whole takes the file's place under a new inode, and the file's mode stays.
TEST(GeoTIFFWorkingCopy, AnEditInsideTheFileIsWrittenOutWhole)
{
    TextRefTest::Folder folder;
    std::string const path = folder.Path("image.tif");
    ASSERT_TRUE(MakePatternedTiff(path, kLargeWidth, kLargeHeight));
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    std::optional<std::string> expected = Bytes(path);
    ASSERT_TRUE(expected.has_value());
    std::size_t const middle = expected->size() / 2;
    (*expected)[middle] = static_cast<char>(~(*expected)[middle]);
    ino_t const inode = InodeOf(path);
    QStringList const names = Names(folder.Path(""));
    BGeoTIFFWorkingCopy copy{BString(path)};
    ASSERT_TRUE(copy.Create()) << copy.GetError();
    VSILFILE* const file = VSIFOpenL(copy.GetPath().ToUtf8().c_str(), "r+b");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(VSIFSeekL(file, middle, SEEK_SET), 0);
    ASSERT_EQ(VSIFWriteL(&(*expected)[middle], 1, 1, file), 1u);
    ASSERT_EQ(VSIFCloseL(file), 0);
    ASSERT_TRUE(copy.Commit()) << copy.GetError();
    EXPECT_EQ(Bytes(path), expected);
    EXPECT_NE(InodeOf(path), inode);
    struct stat status{};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    EXPECT_EQ(Names(folder.Path("")), names);
}

// Adding to the file past the file-size limit fails: the failure names the limit and the file,
// which is cut back to its old bytes. Run in a child, whose limit does not bind the test.
TEST(GeoTIFFWorkingCopy, AFailedEditInPlaceLeavesTheOldBytes)
{
    TextRefTest::Folder folder;
    std::string const path = folder.Path("image.tif");
    ASSERT_TRUE(MakePatternedTiff(path, kLargeWidth, kLargeHeight));
    std::optional<std::string> const before = Bytes(path);
    ASSERT_TRUE(before.has_value());
    QStringList const names = Names(folder.Path(""));
    int channel[2] = {-1, -1};
    ASSERT_EQ(::pipe(channel), 0);
    pid_t const child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        ::close(channel[0]);
        rlimit lowered{};
        ::getrlimit(RLIMIT_FSIZE, &lowered);
        lowered.rlim_cur = before->size();
        if (::setrlimit(RLIMIT_FSIZE, &lowered) != 0)
            ::_exit(125);
        std::string message = "nothing was thrown";
        try
        {
            BRefGeoTIFF::Write(BString(path), 3, Utm(kWritten));
        }
        catch (RezIvur::BException const& failure)
        {
            message = failure.GetDetailedMessage().ToUtf8();
        }
        ::_exit(::write(channel[1], message.data(), message.size()) == static_cast<ssize_t>(message.size()) ? 0 : 1);
    }
    ::close(channel[1]);
    std::string message;
    char buffer[512];
    for (ssize_t got = 0; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, static_cast<std::size_t>(got));
    ::close(channel[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the write ended the process";
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(message.find("the file-size limit is reached"), std::string::npos) << message;
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_EQ(Bytes(path), before) << "the old file was changed by a failed write";
    EXPECT_EQ(Names(folder.Path("")), names);
}

} // namespace
