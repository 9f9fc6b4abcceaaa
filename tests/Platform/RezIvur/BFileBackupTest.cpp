/*
 * Checks that a file can be kept before it is overwritten and afterwards be either put back or let
 * go. The tests follow one order: Keep, then a replacement as in a real save, then Restore or
 * Drop. Each works in its own temporary folder and compares content and folder listing, so that a
 * forgotten backup copy shows up as an extra entry.
 */
#include "Platform/RezIvur/BFileBackup.h"
#include "Platform/RezIvur/BFileReplacement.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>

namespace
{

using RezIvur::BFileBackup;
using RezIvur::BFileReplacement;

class FileBackupTest : public ::testing::Test
{
protected:
    std::string Path(char const* name) const { return QDir(m_folder.path()).filePath(name).toStdString(); }
    // The stream is a temporary, so it is closed at the end of the statement and the bytes are in
    // the file when Put returns.
    void Put(char const* name, std::string const& bytes) const { std::ofstream(Path(name), std::ios::binary) << bytes; }
    std::string Get(char const* name) const
    {
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Hidden and system entries are included, so leftovers with a leading dot, broken links and
    // special files are listed too.
    QStringList Entries() const { return QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot); }

    // Replaces the file as the editor saves: a new file renamed over it.
    void Replace(char const* name, std::string const& bytes) const
    {
        // A failing ASSERT in here only leaves this helper; the calling test carries on and
        // notices it through its own checks.
        BFileReplacement file(Path(name));
        std::string error;
        ASSERT_TRUE(file.Open(error)) << error;
        ASSERT_TRUE(file.Write(bytes.data(), bytes.size()));
        ASSERT_TRUE(file.Commit(error)) << error;
    }

    QTemporaryDir m_folder;
};

TEST_F(FileBackupTest, RestorePutsTheReplacedFileBackByteForByte)
{
    Put("good.tif", "old georeferenced image");
    // A mode unlike the common 0644, so a restored file that merely got default permissions would
    // be noticed.
    ASSERT_EQ(::chmod(Path("good.tif").c_str(), 0640), 0);
    std::string error;
    {
        BFileBackup kept(Path("good.tif"));
        ASSERT_TRUE(kept.Keep(error)) << error;
        Replace("good.tif", "new pixels, no georeferencing");
        ASSERT_TRUE(kept.Restore(error)) << error;
    }
    EXPECT_EQ(Get("good.tif"), "old georeferenced image");
    struct stat status{};
    ASSERT_EQ(::stat(Path("good.tif").c_str(), &status), 0);
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    EXPECT_EQ(Entries(), QStringList{"good.tif"});
}

TEST_F(FileBackupTest, RestoreRemovesANewFileWhereThereWasNone)
{
    std::string error;
    BFileBackup kept(Path("new.tif"));
    // Keep also succeeds when there is no file yet; Restore then has to bring back that absence by
    // deleting the new file.
    ASSERT_TRUE(kept.Keep(error)) << error;
    Replace("new.tif", "half a conversion");
    ASSERT_TRUE(kept.Restore(error)) << error;
    EXPECT_TRUE(Entries().isEmpty());
}

TEST_F(FileBackupTest, DroppingKeepsTheReplacementAndLeavesNothingBeside)
{
    Put("good.tif", "old");
    std::string error;
    {
        BFileBackup kept(Path("good.tif"));
        ASSERT_TRUE(kept.Keep(error)) << error;
        Replace("good.tif", "new");
        kept.Drop();
        EXPECT_FALSE(kept.Restore(error)) << "nothing is kept after Drop";
    }
    EXPECT_EQ(Get("good.tif"), "new");
    // The inner block has ended, so the listing is taken after the backup object is destroyed.
    EXPECT_EQ(Entries(), QStringList{"good.tif"});
}

// Through a link the file it names is kept and put back; the link stays a link.
TEST_F(FileBackupTest, ALinkIsFollowed)
{
    Put("real.tif", "old");
    ASSERT_EQ(::symlink(Path("real.tif").c_str(), Path("link.tif").c_str()), 0);
    std::string error;
    BFileBackup kept(Path("link.tif"));
    ASSERT_TRUE(kept.Keep(error)) << error;
    Replace("link.tif", "new");
    // Makes sure the replacement went through the link; otherwise real.tif would still be old and
    // the restore would prove nothing.
    ASSERT_EQ(Get("real.tif"), "new");
    ASSERT_TRUE(kept.Restore(error)) << error;
    EXPECT_EQ(Get("real.tif"), "old");
    struct stat status{};
    // lstat looks at the link itself, where stat would report the file behind it.
    ASSERT_EQ(::lstat(Path("link.tif").c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    EXPECT_EQ((QStringList{"link.tif", "real.tif"}), Entries());
}

TEST_F(FileBackupTest, ATargetThatIsNoRegularFileIsRefused)
{
    ASSERT_EQ(::mkdir(Path("folder.tif").c_str(), 0755), 0);
    std::string error;
    BFileBackup kept(Path("folder.tif"));
    EXPECT_FALSE(kept.Keep(error));
    // The message has to name the target that was refused.
    EXPECT_NE(error.find("folder.tif"), std::string::npos) << error;
}

} // namespace
