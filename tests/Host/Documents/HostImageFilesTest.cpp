/*
 * Writes small documents to a temporary folder with CImageFiles and compares what it reads back
 * with what was saved. Patterned builds the samples, Path places each file in the fixture's
 * folder, and a format found by class or by extension goes to Write, while Read reports the format
 * it met. The other tests cover names and formats that have to be refused, and the permission bits
 * that a written file ends up with.
 */
#include "Host/Documents/CImageFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace
{

using Host::CDocumentContent;
using Host::CImageFiles;

// Samples are multiples of 1/15, which 8 bits hold exactly because 255 / 15 is 17. Plane 1 at (2,
// 1) gets (6 + 5 + 7) % 16 = 2, so 2/15. The plane * 7 term makes planes differ, so swapped planes
// show in a comparison. A depth of 1 gets a checkerboard of 0 and 1 instead.
CDocumentContent Patterned(PIFourCC mode, int32_t depth, bool transparency = false, int32_t width = 7, int32_t height = 5)
{
    CDocumentContent content = CDocumentContent::Blank(width, height, 200, mode, depth, transparency);
    for (int32_t plane = 0; plane < content.pixels.PlaneCount(); ++plane)
        for (int32_t y = 0; y < content.Height(); ++y)
            for (int32_t x = 0; x < content.Width(); ++x)
                content.pixels.Set(plane, x, y, depth == 1 ? (x + y) % 2 : ((x * 3 + y * 5 + plane * 7) % 16) / 15.0);
    return content;
}

class HostImageFilesTest : public ::testing::Test
{
protected:
    std::string Path(char const* name) const { return QDir(folder.path()).filePath(name).toStdString(); }
    // GoogleTest builds a fixture object for each test, so every test has an empty folder, which
    // goes away with its files when the fixture is destroyed.
    QTemporaryDir folder;
};

TEST_F(HostImageFilesTest, ModesAndDepthsComeBackAsTheyWereSaved)
{
    struct Case
    {
        PIFourCC formatClass;
        PIFourCC mode;
        int32_t depth;
        bool transparency;
        char const* name;
        // Seven 1-bit samples do not fill a byte, so a bitmap row of the default size has a
        // padding bit when packed.
        int32_t width = 7;
        int32_t height = 5;
    };
    std::vector<Case> const cases = {
        {'TIFF', Host::kModeRGB, 8, false, "rgb8.tif"},    {'TIFF', Host::kModeRGB, 16, true, "rgba16.tif"},
        {'TIFF', Host::kModeGray, 32, false, "grey32.tif"}, {'TIFF', Host::kModeCMYK, 8, false, "cmyk.tif"},
        {'TIFF', Host::kModeBitmap, 1, false, "bits.tif"},  {'PNGF', Host::kModeGray, 16, false, "grey16.png"},
        {'PNGF', Host::kModeRGB, 8, true, "rgba.png"},
        {'PNGF', Host::kModeBitmap, 1, false, "bits.png"},
        // Many strips, compressed on several threads.
        {'TIFF', Host::kModeRGB, 8, false, "wide-rgb8.tif", 2000, 601},
        {'TIFF', Host::kModeRGB, 16, true, "wide-rgba16.tif", 900, 333},
    };
    for (Case const& c : cases)
    {
        CDocumentContent const saved = Patterned(c.mode, c.depth, c.transparency, c.width, c.height);
        CImageFiles::SaveOptions options;
        options.lzw = true;
        std::string error;
        // The format is dereferenced at once, so a class named in the table has to be one that
        // FormatOfClass finds.
        ASSERT_TRUE(CImageFiles::Write(Path(c.name), saved, *CImageFiles::FormatOfClass(c.formatClass), options, error)) << c.name << ": " << error;
        CDocumentContent read;
        std::string format;
        ASSERT_TRUE(CImageFiles::Read(Path(c.name), read, format, error)) << c.name << ": " << error;
        EXPECT_EQ(read.mode, c.mode) << c.name;
        EXPECT_EQ(read.transparency, c.transparency) << c.name;
        // The comparison is exact, so the table can hold just formats and compressions that lose
        // nothing; JPEG has its own test with a tolerance.
        EXPECT_EQ(read.pixels, saved.pixels) << c.name;
        // PNG stores whole pixels per metre. 200 per inch is about 7874.02 per metre, so it would
        // not come back as exactly 200.
        if (c.formatClass == 'TIFF')
        {
            EXPECT_EQ(read.resolution, 200.0) << c.name;
        }
    }
}

TEST_F(HostImageFilesTest, JpegKeepsSizeAndModeWithinItsLoss)
{
    CDocumentContent const saved = CDocumentContent::Blank(16, 8, 72, Host::kModeRGB, 8);
    std::string error, format;
    // The format comes from the argument and not from the target's name; the upper-case "JPEG"
    // shows that the lookup ignores case.
    ASSERT_TRUE(CImageFiles::Write(Path("white.jpg"), saved, *CImageFiles::FormatOfExtension("x.JPEG"), {}, error)) << error;
    CDocumentContent read;
    ASSERT_TRUE(CImageFiles::Read(Path("white.jpg"), read, format, error)) << error;
    EXPECT_EQ(format, "JPEG");
    EXPECT_EQ(read.Width(), 16);
    // 0.02 is about five of the 255 levels, room for the loss in a flat white image.
    EXPECT_NEAR(read.pixels.Get(0, 3, 3), 1.0, 0.02);
    EXPECT_FALSE(CImageFiles::Write(Path("deep.jpg"), Patterned(Host::kModeRGB, 16), *CImageFiles::FormatOfClass('JPEG'), {}, error));
}

TEST_F(HostImageFilesTest, NamesThatAreNotPlainFilesAreRefused)
{
    CDocumentContent content;
    std::string format, error;
    // The first two names carry GDAL's virtual file prefixes, for memory and for zip archives; the
    // last one is empty.
    for (std::string const& name : {std::string("/vsimem/a.tif"), std::string("/vsizip/") + Path("a.zip") + "/a.tif", std::string()})
    {
        EXPECT_FALSE(CImageFiles::Read(name, content, format, error)) << name;
        EXPECT_FALSE(CImageFiles::Write(name, Patterned(Host::kModeGray, 8), *CImageFiles::FormatOfClass('TIFF'), {}, error)) << name;
    }
    // Only the prefix makes a virtual name: a folder that merely begins with "vsi" is a folder.
    ASSERT_TRUE(QDir(folder.path()).mkdir("vsimages"));
    EXPECT_TRUE(CImageFiles::Write(Path("vsimages/a.tif"), Patterned(Host::kModeGray, 8), *CImageFiles::FormatOfClass('TIFF'), {}, error)) << error;
    EXPECT_TRUE(CImageFiles::Read(Path("vsimages/a.tif"), content, format, error)) << error;
    // A format outside the opened list is not guessed at.
    QFile pgm(QString::fromStdString(Path("a.pgm")));
    ASSERT_TRUE(pgm.open(QIODevice::WriteOnly));
    // The length is given because the text ends in a raw sample byte: 3 + 4 + 4 header bytes and 1
    // sample make 12. The image is complete, so it is refused for its format and not for damage.
    pgm.write("P5\n1 1\n255\n\x01", 12);
    pgm.close();
    EXPECT_FALSE(CImageFiles::Read(Path("a.pgm"), content, format, error));
    // The dot belongs to the folder "a.b"; the file name "c" has no extension.
    EXPECT_EQ(CImageFiles::FormatOfExtension("/a.b/c"), nullptr);
}

} // namespace

TEST_F(HostImageFilesTest, SavedFilesGetTheTargetsModeOrTheUsersDefault)
{
    // The mask belongs to the whole process, so the old value is kept and put back at the end.
    mode_t const mask = ::umask(022);
    std::string error;
    CDocumentContent const image = Patterned(Host::kModeGray, 8);
    // Drops the file type bits and keeps the permission bits; a file that cannot be examined gives
    // 0, which matches neither expected mode.
    auto const modeOf = [](std::string const& path) {
        struct stat status{};
        return ::stat(path.c_str(), &status) == 0 ? (status.st_mode & 07777) : 0u;
    };

    std::string const fresh = Path("fresh.tif");
    ASSERT_TRUE(CImageFiles::Write(fresh, image, *CImageFiles::FormatOfClass('TIFF'), {}, error)) << error;
    // A new file gets 0666 without the bits of the mask 022, which is 0644.
    EXPECT_EQ(modeOf(fresh), 0644u);

    // 0640 differs from the 0644 that the mask would give, so a save that ignored the existing
    // file's mode would show.
    ASSERT_EQ(::chmod(fresh.c_str(), 0640), 0);
    ASSERT_TRUE(CImageFiles::Write(fresh, image, *CImageFiles::FormatOfClass('TIFF'), {}, error)) << error;
    EXPECT_EQ(modeOf(fresh), 0640u);
    ::umask(mask);
}
