/*
 * Checks BTextFile, which reads and writes eight-bit text as wide strings, and BSafeFileWriter,
 * which replaces a file only when Commit is called. Each test prepares raw bytes in its own
 * folder, runs Open and then the line or block calls, and compares lines or the bytes left on
 * disk. Written files are compared after Close or Commit, except where the state in between is the
 * point. The difference between the two classes is when the old contents go: at Open for
 * BTextFile, at Commit for BSafeFileWriter.
 */
#include "georeference/BSafeFileWriter.h"
#include "georeference/BTextFile.h"

#include "support/TextRefTestSupport.h"

#include "tests/Faults/FaultEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

using GeoReferenceManager::BSafeFileWriter;
using GeoReferenceManager::BTextFile;
using GeoReferenceManager::EFileMode;
using GeoReferenceManager::kFileModeRead;
using GeoReferenceManager::kFileModeWrite;
using RezIvur::BString;

namespace
{

// Reads until ReadLine returns false. A file that does not open gives the same empty list as an
// empty file.
std::vector<std::wstring> ReadAllLines(BString const& path)
{
    BTextFile file(path);
    std::vector<std::wstring> lines;
    if (!file.Open(kFileModeRead))
        return lines;
    BString line;
    while (file.ReadLine(line))
        lines.push_back(line);
    return lines;
}

struct LineCase
{
    char const* name;
    std::string bytes;
    std::vector<std::wstring> lines;
};

class TextFileLines : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(TextFileLines, SplitsAndTrimsEveryLineEnd)
{
    TextRefTest::Folder folder;
    TextRefTest::WriteBytes(folder.Path("f.txt"), GetParam().bytes);
    EXPECT_EQ(ReadAllLines(folder.File("f.txt")), GetParam().lines);
}

// A CR LF pair is one line end, but two carriage returns in a row enclose a blank line. A line of
// blanks is trimmed to nothing and still counts, while an end after the last line adds no further
// line. Byte E9 becomes the character with the same number, U+00E9.
INSTANTIATE_TEST_SUITE_P(
    LineEnds, TextFileLines,
    ::testing::Values(LineCase{"CrLfBlankAndNoFinalEnd", "a\r\n  \nb", {L"a", L"", L"b"}},
                      LineCase{"LoneCarriageReturns", "4 2\rx\r\ry", {L"4 2", L"x", L"", L"y"}},
                      LineCase{"MixedEnds", "one\r\ntwo\nthree\r", {L"one", L"two", L"three"}},
                      LineCase{"TabsAndBlanksTrimmed", "\t x y \t\n", {L"x y"}},
                      LineCase{"EmptyFile", "", {}},
                      LineCase{"Latin1Bytes", "caf\xE9\n", {L"caf\u00E9"}}),
    [](auto const& testInfo) { return std::string(testInfo.param.name); });

TEST(TextFile, LongLineComesBackInPiecesOfAtMost2047Bytes)
{
    TextRefTest::Folder folder;
    // The letters change exactly where the first piece must end: 2047 + 953 = 3000 bytes before
    // the line feed. The rest comes back as a line of its own, so a caller cannot tell it from a
    // real one.
    std::string const first(2047, 'x');
    std::string const rest(953, 'y');
    TextRefTest::WriteBytes(folder.Path("long.txt"), first + rest + "\nz\n");
    auto const lines = ReadAllLines(folder.File("long.txt"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], std::wstring(2047, L'x'));
    EXPECT_EQ(lines[1], std::wstring(953, L'y'));
    EXPECT_EQ(lines[2], L"z");
}

TEST(TextFile, OpenRefusesEmptyPathsMissingFilesAndUnknownModes)
{
    TextRefTest::Folder folder;
    BTextFile missing(folder.File("missing.txt"));
    EXPECT_FALSE(missing.Open(kFileModeRead));
    EXPECT_TRUE(missing.atEOF());
    // A failed open for reading must not create the file.
    EXPECT_FALSE(TextRefTest::Exists(folder.Path("missing.txt")));

    // The braces matter: with round brackets this would declare a function.
    BTextFile empty{BString()};
    EXPECT_FALSE(empty.Open(kFileModeRead));
    EXPECT_FALSE(empty.Open(kFileModeWrite));

    // The file exists, so only the mode can be the reason for the refusals below.
    TextRefTest::WriteBytes(folder.Path("f.txt"), "a\n");
    BTextFile other(folder.File("f.txt"));
    EXPECT_FALSE(other.Open(static_cast<EFileMode>(3)));
    EXPECT_FALSE(other.Open(static_cast<EFileMode>(-1)));
}

// Opened in a child with bounded time: a FIFO opened as a plain file would wait for a writer.
TEST(TextFile, ReadingOpensOnlyARegularFile)
{
    TextRefTest::Folder folder;
    ASSERT_EQ(::mkfifo(folder.Path("fifo.tfw").c_str(), 0644), 0);
    // A link to a device that never ends: following the link must not make it count as a regular
    // file.
    ASSERT_EQ(::symlink("/dev/zero", folder.Path("zero.tfw").c_str()), 0);
    TextRefTest::WriteBytes(folder.Path("plain.tfw"), "1\n");
    for (char const* name : {"fifo.tfw", "zero.tfw", ""})
    {
        SCOPED_TRACE(name);
        BString const path = folder.File(name);
        // The exit value of the child carries the answer, 0 for refused and 1 for opened, so an
        // open that hangs fails its own case and does not block the whole run.
        int const code = Faults::InChild([] { return true; }, [&] { return BTextFile(path).Open(kFileModeRead) ? 1 : 0; }, 20);
        EXPECT_EQ(code, 0) << "opened (1), or ended by the time limit (-1)";
    }
    BTextFile plain(folder.File("plain.tfw"));
    ASSERT_TRUE(plain.Open(kFileModeRead));
    BString line;
    EXPECT_TRUE(plain.ReadLine(line));
    EXPECT_EQ(line, BString(L"1"));
    // The length counts bytes, line end included, and stays the full size after reading.
    EXPECT_EQ(plain.GetLength(), 2u);
}

TEST(TextFile, WriteModeTruncatesAtOnceAndAddsNoLineEnds)
{
    TextRefTest::Folder folder;
    std::string const path = folder.Path("w.txt");
    TextRefTest::WriteBytes(path, "old contents\n");
    BTextFile file(folder.File("w.txt"));
    ASSERT_TRUE(file.Open(kFileModeWrite));
    // The old contents are gone before anything has been written, so a caller that stops here has
    // lost them.
    EXPECT_EQ(TextRefTest::ReadBytes(path), "");
    // A file open for writing counts as being at its end, so a read loop on it stops at once.
    EXPECT_TRUE(file.atEOF());
    BString line;
    EXPECT_FALSE(file.ReadLine(line));
    file.WriteLine(L"first\n");
    file.WriteLine(L"second");
    file.Close();
    EXPECT_EQ(TextRefTest::ReadBytes(path), "first\nsecond");
}

TEST(TextFile, WritesTheEightBitFormOfTheText)
{
    TextRefTest::Folder folder;
    BTextFile file(folder.File("w.txt"));
    ASSERT_TRUE(file.Open(kFileModeWrite));
    // U+00E9 fits into one byte and is written as E9. U+20AC lies above FF and becomes a question
    // mark.
    file.WriteLine(L"caf\u00E9 \u20AC");
    file.Close();
    EXPECT_EQ(TextRefTest::ReadBytes(folder.Path("w.txt")), "caf\xE9 ?");
}

TEST(TextFile, ReadingOperationsNeedAFileOpenForReading)
{
    TextRefTest::Folder folder;
    TextRefTest::WriteBytes(folder.Path("ten.txt"), "0123456789");
    BTextFile file(folder.File("ten.txt"));
    char buffer[16] = {};
    // Before Open these calls answer with 0 or false instead of failing.
    EXPECT_EQ(file.GetLength(), 0u);
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 0);
    EXPECT_FALSE(file.MoveTo(2));

    ASSERT_TRUE(file.Open(kFileModeRead));
    EXPECT_EQ(file.GetLength(), 10u);
    EXPECT_FALSE(file.atEOF());
    EXPECT_TRUE(file.MoveTo(6));
    // Sixteen bytes are asked for, but only four are left after position 6 of ten. The return
    // value is the number really read.
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 4);
    EXPECT_EQ(std::string(buffer, 4), "6789");
    EXPECT_TRUE(file.atEOF());
    EXPECT_EQ(file.Read(nullptr, 4), 0);

    file.Close();
    // A second Close has no effect, and the object can be opened again, starting at the first
    // byte.
    file.Close();
    EXPECT_EQ(file.GetLength(), 0u);
    EXPECT_TRUE(file.atEOF());
    ASSERT_TRUE(file.Open(kFileModeRead));
    BString line;
    EXPECT_TRUE(file.ReadLine(line));
    EXPECT_EQ(line, L"0123456789");
}

TEST(SafeFileWriter, ReplacesTheTargetOnlyOnCommit)
{
    TextRefTest::Folder folder;
    std::string const path = folder.Path("r.txt");
    TextRefTest::WriteBytes(path, "good\n");
    {
        // The inner block ends without Commit, so the destructor has to discard the new text and
        // remove any temporary file.
        BSafeFileWriter writer(folder.File("r.txt"));
        ASSERT_TRUE(writer.Open());
        writer.WriteLine(L"half");
        EXPECT_EQ(TextRefTest::ReadBytes(path), "good\n");
    }
    EXPECT_EQ(TextRefTest::ReadBytes(path), "good\n");
    EXPECT_TRUE(TextRefTest::FilesBeside(path).isEmpty());

    BSafeFileWriter writer(folder.File("r.txt"));
    ASSERT_TRUE(writer.Open());
    writer.WriteLine(L"new\n");
    EXPECT_TRUE(writer.Commit());
    EXPECT_EQ(TextRefTest::ReadBytes(path), "new\n");
    EXPECT_TRUE(TextRefTest::FilesBeside(path).isEmpty());
    // A commit succeeds once; afterwards nothing is left to put in place.
    EXPECT_FALSE(writer.Commit());
}

TEST(SafeFileWriter, WritesThroughALinkAndKeepsTheLink)
{
    TextRefTest::Folder folder;
    std::string const target = folder.Path("target.tfw");
    std::string const link = folder.Path("link.tfw");
    TextRefTest::WriteBytes(target, "old");
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    // The writer gets the path of the link. Renaming a new file over that path would turn the link
    // into a plain file and leave the target old.
    BSafeFileWriter writer(folder.File("link.tfw"));
    ASSERT_TRUE(writer.Open());
    writer.WriteLine(L"new");
    ASSERT_TRUE(writer.Commit());
    struct stat info = {};
    // lstat looks at the link itself, where stat would follow it to the target.
    ASSERT_EQ(::lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(TextRefTest::ReadBytes(target), "new");
}

TEST(SafeFileWriter, RefusesAMissingFolder)
{
    TextRefTest::Folder folder;
    BSafeFileWriter nowhere(folder.File("no/such/folder.txt"));
    EXPECT_FALSE(nowhere.Open());
    // After a refused Open the writer must not report itself as open.
    EXPECT_FALSE(nowhere.IsOpen());
}

TEST(SafeFileWriter, KeepsTheModeOfTheFileItReplaces)
{
    TextRefTest::Folder folder;
    std::string const path = folder.Path("m.txt");
    TextRefTest::WriteBytes(path, "old");
    // A replacement file starts with a mode of its own, so the old one has to be carried over.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    BSafeFileWriter writer(folder.File("m.txt"));
    ASSERT_TRUE(writer.Open());
    writer.WriteLine(L"new");
    ASSERT_TRUE(writer.Commit());
    struct stat info = {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // st_mode also holds the file type, so only the permission bits are compared.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(SafeFileWriter, RefusesAReadOnlyTarget)
{
    TextRefTest::Folder folder;
    std::string const path = folder.Path("ro.txt");
    TextRefTest::WriteBytes(path, "keep");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    // A file nobody may write is refused for the administrator too, whose rights pass every mode.
    BSafeFileWriter readOnly(folder.File("ro.txt"));
    // The refusal comes at Open, before any text is handed over, and GetError then holds a reason.
    EXPECT_FALSE(readOnly.Open());
    EXPECT_FALSE(readOnly.GetError().empty());
    EXPECT_EQ(TextRefTest::ReadBytes(path), "keep");
    EXPECT_TRUE(TextRefTest::FilesBeside(path).isEmpty());
}

} // namespace
