/*
 * Pins down how paths are split, cleaned, compared and given extensions, and how folders and
 * temporary files are made on disk. The first tests are tables of plain text cases that need no
 * files. The later ones run in a fixture that works inside a temporary folder and restores the
 * working directory afterwards, because one of them changes it for the whole process.
 */
#include "Common/Code/Utilities/CFilePathUtils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>

#include "UtilitiesTestSupport.h"
#include "tests/Common/Code/General/CStringTestPrinter.h"

using Common::CString;
using Common::Utilities::CFilePathUtils;

TEST(CFilePathUtils, SplittingPaths)
{
    struct Case
    {
        char const* path;
        char const* folder;
        char const* name;
        char const* base;
        char const* extension;
        char const* basePath;
    };
    // The last separator of either kind ends the folder and the last dot of the name starts the
    // extension: "/x.y/z.tar.gz" gives "/x.y", "z.tar" and "gz". The base path is cut at the last
    // dot of the whole path instead, so "/a.b/c" gives "/a", and a path without a dot gives an
    // empty text.
    Case const cases[] = {
        {"/a/b/c.txt", "/a/b", "c.txt", "c", "txt", "/a/b/c"},
        {"a\\b/c.txt", "a\\b", "c.txt", "c", "txt", "a\\b/c"},
        {"/a.b/c", "/a.b", "c", "c", "", "/a"},
        {"/x.y/z.tar.gz", "/x.y", "z.tar.gz", "z.tar", "gz", "/x.y/z.tar"},
        {"name", "", "name", "name", "", ""},
        {"dir\\file.TIF", "dir", "file.TIF", "file", "TIF", "dir\\file"},
        {"/folder/", "/folder", "", "", "", ""},
        {"/f/.hidden", "/f", ".hidden", "", "hidden", "/f/"},
        {"", "", "", "", "", ""},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(CFilePathUtils::GetFolder(c.path), CString(c.folder));
        EXPECT_EQ(CFilePathUtils::GetFileName(c.path), CString(c.name));
        EXPECT_EQ(CFilePathUtils::GetBaseFileName(c.path), CString(c.base));
        EXPECT_EQ(CFilePathUtils::GetFileExtension(c.path), CString(c.extension));
        EXPECT_EQ(CFilePathUtils::GetBaseFilePath(c.path), CString(c.basePath));
    }
}

// Only the file name's own extension goes: a dot in a folder name or a name without one stays.
TEST(CFilePathUtils, PathWithoutExtension)
{
    struct Case
    {
        char const* path;
        char const* expected;
    };
    // A backslash also ends a folder name here, so the dot in "dir\\v1.2\\scan" belongs to the
    // folder and the path stays whole. A bare final dot goes, as in "name.".
    Case const cases[] = {
        {"/a/b/c.txt", "/a/b/c"},
        {"/a.b/c", "/a.b/c"},
        {"/x.y/z.tar.gz", "/x.y/z.tar"},
        {"name", "name"},
        {"name.", "name"},
        {"dir\\v1.2\\scan", "dir\\v1.2\\scan"},
        {"/f/.hidden", "/f/"},
        {"", ""},
    };
    for (Case const& c : cases)
        EXPECT_EQ(CFilePathUtils::GetPathWithoutExtension(c.path), CString(c.expected)) << c.path;
}

TEST(CFilePathUtils, SeparatorsAndEquality)
{
    EXPECT_EQ(CFilePathUtils::CleanSeparators("a\\\\b//c"), CString("a/b/c"));
    EXPECT_EQ(CFilePathUtils::CleanSeparators("//a///b\\/c"), CString("/a/b/c"));
    // Converting swaps each backslash for a slash but keeps doubled separators, whereas cleaning
    // above also merges runs into one.
    EXPECT_EQ(CFilePathUtils::ConvertSeparators("a\\b\\\\c"), CString("a/b//c"));
    EXPECT_EQ(CFilePathUtils::GetCanonicPath("/a/b/"), CString("/a/b"));
    EXPECT_EQ(CFilePathUtils::GetCanonicPath("/a/b\\"), CString("/a/b"));
    // One trailing separator is dropped, not the whole run, so one of the two slashes remains.
    EXPECT_EQ(CFilePathUtils::GetCanonicPath("/a/b//"), CString("/a/b/"));
    EXPECT_EQ(CFilePathUtils::GetCanonicPath("/a/b"), CString("/a/b"));

    struct Case
    {
        char const* a;
        char const* b;
        bool equal;
    };
    // Letter case and the kind of separator don't matter for equality, but a trailing or doubled
    // separator makes two paths differ.
    for (Case const c : {Case{"/A/B", "\\a\\b", true}, Case{"/a/b", "/a/b/", false}, Case{"C:\\X", "c:/x", true},
                         Case{"/a//b", "/a/b", false}})
    {
        SCOPED_TRACE(std::string(c.a) + " = " + c.b);
        EXPECT_EQ(CFilePathUtils::ArePathsEqual(c.a, c.b), c.equal);
    }
}

TEST(CFilePathUtils, ValidFileNames)
{
    struct Case
    {
        char const* path;
        char const* expected;
    };
    // Cleaning applies to the name and leaves the folder alone. In the first case ":", "[3]", "<",
    // ">" and "?" go, and the two spaces left around the removed group merge into one. A name that
    // ends up as "." or ".." empties the whole result; "[1].." shows that this is judged after the
    // brackets are gone. "..." and ". ." are ordinary names.
    Case const cases[] = {
        {"/x/y/re:port [3] <final>?.txt", "/x/y/report final.txt"},
        {"a*b|c\"d.tif", "abcd.tif"},
        {"tile [] [x1] [ab c].png", "tile [ab c].png"},
        {"  spaced   out  .tif", "spaced out .tif"},
        {"/x/..", ""},
        {"/x/.", ""},
        {"..", ""},
        {"[1]..", ""},
        {"/x/. .", "/x/. ."},
        {"/x/...", "/x/..."},
        {"/x/ok", "/x/ok"},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(CFilePathUtils::GetValidFileName(c.path), CString(c.expected));
    }
}

TEST(CFilePathUtils, ExtensionsFromFilters)
{
    struct Case
    {
        char const* path;
        char const* filter;
        bool replaceForeign;
        char const* expected;
    };
    // A missing extension is filled in from the first pattern. A foreign one is replaced when the
    // flag is set, so "map.jpg" becomes "map.tif" or stays. An extension that the filter lists
    // later is kept, as with "map.tiff", and "*.*" offers no extension to add. An empty path stays
    // empty instead of becoming ".tif".
    Case const cases[] = {
        {"map.", "TIFF (*.tif)", false, "map.tif"},
        {"map", "TIFF (*.tif);;All Files (*.*)", false, "map.tif"},
        {"map.jpg", "TIFF (*.tif)", true, "map.tif"},
        {"map.jpg", "TIFF (*.tif)", false, "map.jpg"},
        {"map.TIF", "TIFF (*.tif)", true, "map.tif"},
        {"map.tiff", "Images (*.tif *.tiff)", true, "map.tiff"},
        {"/a.b/map", "TIFF (*.tif)", true, "/a.b/map.tif"},
        {"map.jpg", "All Files (*.*)", true, "map.jpg"},
        {"", "TIFF (*.tif)", true, ""},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(std::string(c.path) + " / " + c.filter);
        EXPECT_EQ(CFilePathUtils::AddExtension(c.path, c.filter, c.replaceForeign), CString(c.expected));
    }

    // With false the patterns come back whole and the repeated "*.tif" is listed once.
    QStringList const patterns =
        CFilePathUtils::GetExtensionsListFromFilter("Images (*.tif *.tiff *.tif);;All Files (*.*)", false);
    EXPECT_EQ(patterns, QStringList({"*.tif", "*.tiff", "*.*"}));
    // With true the leading "*." is stripped and the repeat is kept. Six patterns give four
    // entries: "*.x-y" is left out, and "*." and "*.*" together leave a single empty one.
    QStringList const extensions =
        CFilePathUtils::GetExtensionsListFromFilter("Images (*.tif *.tiff *.tif *.x-y *.);;All Files (*.*)", true);
    EXPECT_EQ(extensions, QStringList({"tif", "tiff", "tif", ""}));
}

namespace
{
class CFilePathUtilsOnDisk : public UtilitiesTest::TempFolder
{
protected:
    void SetUp() override
    {
        TempFolder::SetUp();
        char buffer[4096];
        ASSERT_NE(::getcwd(buffer, sizeof(buffer)), nullptr);
        m_oldCwd = buffer;
    }
    void TearDown() override
    {
        // Leaves the temporary folder before the base class tears down, so later tests don't start
        // in a folder that belonged to this one.
        EXPECT_EQ(::chdir(m_oldCwd.c_str()), 0);
        TempFolder::TearDown();
    }
    std::string m_oldCwd;
};
} // namespace

TEST_F(CFilePathUtilsOnDisk, MakeDirectoriesAbsoluteAndRelative)
{
    EXPECT_FALSE(CFilePathUtils::MakeDirectories(""));
    ASSERT_TRUE(CFilePathUtils::MakeDirectories(PathText("a/b/c")));
    EXPECT_TRUE(QFileInfo(QString::fromStdString(Path("a/b/c"))).isDir());
    // A chain of folders that already exists counts as success, so the call can be repeated.
    EXPECT_TRUE(CFilePathUtils::MakeDirectories(PathText("a/b/c")));

    // A relative path must be built under the working directory, with either separator. The check
    // on "/rel" below would catch a path that had been turned into an absolute one.
    ASSERT_EQ(::chdir(Path("a").c_str()), 0);
    ASSERT_TRUE(CFilePathUtils::MakeDirectories("rel/one\\two"));
    EXPECT_TRUE(QFileInfo(QString::fromStdString(Path("a/rel/one/two"))).isDir());
    EXPECT_FALSE(QFileInfo::exists("/rel"));

    // A regular file in the middle of the path blocks the chain, which must be reported as a
    // failure.
    Touch("file");
    EXPECT_FALSE(CFilePathUtils::MakeDirectories(PathText("file/sub")));
}

TEST_F(CFilePathUtilsOnDisk, ValidSubPathStopsAtTheFirstMissingFolder)
{
    MakeFolder("x/y");
    // The answer is the deepest existing folder with a slash added: "z" is missing, so "x/y/z/w"
    // gives "x/y/".
    EXPECT_EQ(CFilePathUtils::GetValidSubPath(PathText("x/y/z/w")), CString((Path("x/y") + "/").c_str()));
    EXPECT_EQ(CFilePathUtils::GetValidSubPath("/no-such-folder-here/a"), CString("/"));
    EXPECT_EQ(CFilePathUtils::GetValidSubPath(""), CString());
}

TEST_F(CFilePathUtilsOnDisk, FilesListIsBreadthFirstAndAbsolute)
{
    MakeFolder("root/sub/deeper");
    Touch("root/top.txt");
    Touch("root/sub/mid.txt");
    Touch("root/sub/deeper/low.txt");
    Touch("root/.hidden");
    // The old entry shows that the call replaces the list's content instead of appending to it.
    QStringList list{"stale"};
    CFilePathUtils::GetFilesList(PathText("root"), list);
    // Four files were made, but the one whose name starts with a dot is not listed.
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list.at(0).toStdString(), Path("root/top.txt"));
    EXPECT_EQ(list.at(1).toStdString(), Path("root/sub/mid.txt"));
    EXPECT_EQ(list.at(2).toStdString(), Path("root/sub/deeper/low.txt"));
}

TEST_F(CFilePathUtilsOnDisk, TemporaryPathsAreNewFilesInsideTheTemporaryFolder)
{
    EXPECT_EQ(CFilePathUtils::GetTempFolderPath(), PathText());
    CString const first = CFilePathUtils::GetTemporaryPath("orv", "tif");
    CString const second = CFilePathUtils::GetTemporaryPath("orv", "tif");
    ASSERT_FALSE(first.isEmpty());
    EXPECT_NE(first, second);
    for (CString const& path : {first, second})
    {
        SCOPED_TRACE(path.ToString());
        EXPECT_EQ(CFilePathUtils::GetFolder(path), PathText());
        EXPECT_TRUE(CFilePathUtils::GetFileName(path).startsWith(QStringLiteral("orv")));
        EXPECT_EQ(CFilePathUtils::GetFileExtension(path), CString("tif"));
        struct stat info;
        ASSERT_EQ(::stat(path.ToString().c_str(), &info), 0);
        // The file already exists, empty and open to its owner alone, so the returned name is
        // reserved. The mask drops the file type bits from the mode.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(info.st_size, 0);
    }
    // Separators in the prefix or the extension must not move the file out of the temporary
    // folder.
    CString const escaping = CFilePathUtils::GetTemporaryPath("../x", "a/b");
    EXPECT_EQ(CFilePathUtils::GetFolder(escaping), PathText());

    ::setenv("TMPDIR", Path("missing").c_str(), 1);
    // With a temporary folder that doesn't exist, both calls answer with an empty path.
    EXPECT_EQ(CFilePathUtils::GetTempFolderPath(), CString());
    EXPECT_EQ(CFilePathUtils::GetTemporaryPath("orv", "tif"), CString());
}
