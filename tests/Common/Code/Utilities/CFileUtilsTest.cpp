/*
 * Exercises file queries, loading, creation, unique naming and time stamps against real files in a
 * temporary folder. Most tests first set up the files they need and then check both the returned
 * value and what is left on disk. The time comparison works on plain records, so it runs without
 * the folder fixture.
 */
#include "Common/Code/Utilities/CFileUtils.h"

#include "Common/Code/General/CExceptionUnknownEnum.h"

#include "UtilitiesTestSupport.h"
#include "tests/Common/Code/General/CStringTestPrinter.h"

using Common::CString;
using Common::Utilities::CFileUtils;

namespace
{
class CFileUtilsOnDisk : public UtilitiesTest::TempFolder
{
};
} // namespace

TEST_F(CFileUtilsOnDisk, KindsSizesAndLoading)
{
    Touch("ten.bin", "0123456789");
    MakeFolder("folder");
    EXPECT_EQ(CFileUtils::GetFileType(PathText("ten.bin")), CFileUtils::eFileTypeFile);
    EXPECT_EQ(CFileUtils::GetFileType(PathText("folder")), CFileUtils::eFileTypeFolder);
    EXPECT_EQ(CFileUtils::GetFileType(PathText("none")), CFileUtils::eFileTypeNone);
    EXPECT_TRUE(CFileUtils::Exists(PathText("folder")));
    EXPECT_FALSE(CFileUtils::Exists(""));
    EXPECT_EQ(CFileUtils::GetFileSize(PathText("ten.bin")), 10);
    // A folder exists but reports a size of 0.
    EXPECT_EQ(CFileUtils::GetFileSize(PathText("folder")), 0);

    char buffer[16] = {};
    // The return value is the number of bytes read, bounded by both the buffer and the file: 4 of
    // 10 here, and 10 when 16 are offered below.
    EXPECT_EQ(CFileUtils::LoadFile(PathText("ten.bin"), buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(CFileUtils::LoadFile(PathText("ten.bin"), buffer, sizeof(buffer)), 10u);
    // A null buffer, a zero size, a missing file and an empty file all give 0, so callers can't
    // tell these cases apart by the result.
    EXPECT_EQ(CFileUtils::LoadFile(PathText("ten.bin"), nullptr, 4), 0u);
    EXPECT_EQ(CFileUtils::LoadFile(PathText("ten.bin"), buffer, 0), 0u);
    EXPECT_EQ(CFileUtils::LoadFile(PathText("none"), buffer, 4), 0u);
    Touch("empty");
    EXPECT_EQ(CFileUtils::LoadFile(PathText("empty"), buffer, 4), 0u);
}

TEST_F(CFileUtilsOnDisk, NewFilesNeverReplaceOldOnes)
{
    EXPECT_TRUE(CFileUtils::CreateNewFile(PathText("new.txt"), "abc", 3));
    // The refused call must leave the first content in place, which the reload confirms: 3 bytes,
    // "abc".
    EXPECT_FALSE(CFileUtils::CreateNewFile(PathText("new.txt"), "xyz!", 4));
    char buffer[8] = {};
    EXPECT_EQ(CFileUtils::LoadFile(PathText("new.txt"), buffer, sizeof(buffer)), 3u);
    EXPECT_EQ(std::string(buffer, 3), "abc");
    // Null data makes an empty file, and the size of 5 that comes with it is ignored.
    EXPECT_TRUE(CFileUtils::CreateNewFile(PathText("blank.txt"), nullptr, 5));
    EXPECT_EQ(CFileUtils::GetFileSize(PathText("blank.txt")), 0);
    // Missing parent folders are not created on the way.
    EXPECT_FALSE(CFileUtils::CreateNewFile(PathText("no/such/folder.txt"), "a", 1));

    EXPECT_TRUE(CFileUtils::RemoveFile(QString::fromStdString(Path("new.txt"))));
    EXPECT_FALSE(CFileUtils::Exists(PathText("new.txt")));
    // Removing a file that is already gone counts as success.
    EXPECT_TRUE(CFileUtils::RemoveFile(QString::fromStdString(Path("new.txt"))));
}

TEST_F(CFileUtilsOnDisk, UniqueNamesCountUp)
{
    CString const folder = PathText();
    auto const inFolder = [&](char const* name) { return CString((Path() + "/" + name).c_str()); };
    // The folder part of the wanted name is dropped, and a free name is used without a number.
    EXPECT_EQ(CFileUtils::GetUniqueFileName(folder, "a/b.txt"), inFolder("b.txt"));
    Touch("b.txt");
    EXPECT_EQ(CFileUtils::GetUniqueFileName(folder, "a/b.txt"), inFolder("b0.txt"));
    Touch("b0.txt");
    // A folder takes up a name just as a file does. With "b.txt", "b0.txt" and "b1.txt" taken, the
    // counter, placed before the extension, reaches 2.
    MakeFolder("b1.txt");
    EXPECT_EQ(CFileUtils::GetUniqueFileName(folder, "b.txt"), inFolder("b2.txt"));

    EXPECT_EQ(CFileUtils::GetUniqueFileName(folder, "name"), inFolder("name"));
    Touch("name");
    EXPECT_EQ(CFileUtils::GetUniqueFileName(folder, "name"), inFolder("name0"));

    // An empty name falls back to "temp", which gets a number even when nothing is in the way.
    EXPECT_EQ(CFileUtils::GetUniqueFileName(folder, ""), inFolder("temp0"));
    Touch("temp0");
    EXPECT_EQ(CFileUtils::GetUniqueFileName(folder, ""), inFolder("temp1"));
    Touch("temp1");
    EXPECT_EQ(CFileUtils::GetUniqueFileName(folder, ""), inFolder("temp2"));

    // Without a folder no separator is put in front, which would make the path absolute.
    EXPECT_EQ(CFileUtils::GetUniqueFileName("", "x.tif"), CString("x.tif"));
}

TEST_F(CFileUtilsOnDisk, FileTimesRoundTripToTheMicrosecond)
{
    Touch("timed.txt");
    SFileTimeData times;
    times.accessSeconds = 1234567890;
    // Both fractions use all six digits, so rounding to milliseconds or carrying into the seconds
    // would show up in the comparison.
    times.accessMicroseconds = 123456;
    times.modificationSeconds = 1300000000;
    times.modificationMicroseconds = 999999;
    ASSERT_TRUE(CFileUtils::SetTimeInfo(PathText("timed.txt"), times));
    SFileTimeData read;
    ASSERT_TRUE(CFileUtils::GetTimeInfo(PathText("timed.txt"), read));
    EXPECT_EQ(read.accessSeconds, times.accessSeconds);
    EXPECT_EQ(read.accessMicroseconds, times.accessMicroseconds);
    EXPECT_EQ(read.modificationSeconds, times.modificationSeconds);
    EXPECT_EQ(read.modificationMicroseconds, times.modificationMicroseconds);

    SFileTimeData again;
    // The free functions and the class must agree, so times written through one are read back
    // through the other, in both directions.
    ASSERT_TRUE(Common::Utilities::GetFileTimeInfo(PathText("timed.txt"), again));
    EXPECT_EQ(again.modificationMicroseconds, 999999);
    times.modificationMicroseconds = 1;
    ASSERT_TRUE(Common::Utilities::SetFileTimeInfo(PathText("timed.txt"), times));
    ASSERT_TRUE(CFileUtils::GetTimeInfo(PathText("timed.txt"), again));
    EXPECT_EQ(again.modificationMicroseconds, 1);

    SFileTimeData untouched;
    // The marker value shows that a failed read leaves the caller's record alone.
    untouched.accessSeconds = 77;
    EXPECT_FALSE(CFileUtils::GetTimeInfo(PathText("none"), untouched));
    EXPECT_EQ(untouched.accessSeconds, 77);
    EXPECT_FALSE(CFileUtils::SetTimeInfo(PathText("none"), times));
}

TEST(CFileUtils, CompareTimes)
{
    using Common::Utilities::EFileTime;
    SFileTimeData const early{10, 5, 20, 5};
    SFileTimeData const laterAccess{10, 6, 20, 5};
    // Its microseconds are lower than those of the early record, 0 against 5, so the result is
    // right only if the seconds are compared first.
    SFileTimeData const laterModification{10, 5, 21, 0};
    struct Case
    {
        SFileTimeData a;
        SFileTimeData b;
        EFileTime which;
        int expected;
    };
    // Access times are equal in the last pair, so its result of 1 shows that the default choice
    // compares modification times.
    Case const cases[] = {
        {early, early, Common::Utilities::eFileTimeAccess, 0},
        {early, laterAccess, Common::Utilities::eFileTimeAccess, -1},
        {laterAccess, early, Common::Utilities::eFileTimeAccess, 1},
        {early, laterAccess, Common::Utilities::eFileTimeModification, 0},
        {early, laterModification, Common::Utilities::eFileTimeModification, -1},
        {laterModification, early, Common::Utilities::eFileTimeDefault, 1},
    };
    for (Case const& c : cases)
        EXPECT_EQ(CFileUtils::CompareTimeInfo(c.a, c.b, c.which), c.expected);
    // A selector outside the three used above must throw, not fall back to one of the times.
    EXPECT_THROW(CFileUtils::CompareTimeInfo(early, early, static_cast<EFileTime>(3)),
                 Common::CExceptionUnknownEnum);
}
