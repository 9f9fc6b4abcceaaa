/*
 * Checks saving through a temporary file that takes the target's place only on Commit, and the
 * reading and comparing of regular files. The replacement tests go through Open, Write and Commit,
 * break the sequence at different points, and then check that the old content is intact and
 * nothing is left in the folder. The reading tests cover size limits, special files that could
 * block or never end, and files that report no size.
 */
#include "Platform/RezIvur/BFileReplacement.h"
#include "Platform/RezIvur/BRegularFile.h"
#include "Platform/RezIvur/BTemporaryFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <fstream>
#include <iterator>
#include <string>

#include <csignal>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

using RezIvur::BFileReplacement;
using RezIvur::BRegularFile;

class FileReplacementTest : public ::testing::Test
{
protected:
    std::string Path(char const* name) const { return QDir(m_folder.path()).filePath(name).toStdString(); }
    void Put(char const* name, std::string const& bytes) const { std::ofstream(Path(name), std::ios::binary) << bytes; }
    std::string Get(char const* name) const
    {
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    QStringList Entries() const { return QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot); }

    QTemporaryDir m_folder;
};

TEST_F(FileReplacementTest, AFailedWriteIsKeptAndTheTargetStays)
{
    Put("t.txt", "old");
    BFileReplacement file(Path("t.txt"));
    std::string error;
    ASSERT_TRUE(file.Open(error)) << error;
    ASSERT_TRUE(file.Write("new", 3));
    // Another writer that puts a different file under the temporary name is caught.
    std::string const temporary = file.TemporaryPath();
    // The name must be unlinked first. Opening it for writing straight away would only truncate
    // the same file, and Commit is meant to notice a different one.
    ASSERT_EQ(::unlink(temporary.c_str()), 0);
    std::ofstream(temporary) << "stranger";
    EXPECT_FALSE(file.Commit(error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Get("t.txt"), "old");
    // The stranger's file under the temporary name is gone as well, even though the replacement
    // object still exists.
    EXPECT_EQ(Entries(), QStringList{"t.txt"});
}

TEST_F(FileReplacementTest, AProcessTerminatedWhileSavingLeavesNoTemporaryFile)
{
    Put("t.txt", "old");
    // The signal ends the whole process, so the save runs in a child and the test reads its end
    // from waitpid.
    pid_t const child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // Called in the child only, so the signal handling of the test program stays as it was.
        RezIvur::BTemporaryFiles::DeleteOnTermination();
        BFileReplacement file(Path("t.txt"));
        std::string error;
        // _exit ends the child without running destructors or the test framework's exit code.
        // Status 3 means the save could not be set up, 4 that the signal did not end the process.
        if (!file.Open(error) || !file.Write("half", 4))
            ::_exit(3);
        // The replacement's destructor does not run on this path, so the temporary file has to be
        // removed by the termination handling.
        std::raise(SIGTERM);
        ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child must still die from the signal after cleaning up; a normal exit would hide the
    // cause from its parent.
    ASSERT_TRUE(WIFSIGNALED(status)) << "ended with " << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(Get("t.txt"), "old");
    EXPECT_EQ(Entries(), QStringList{"t.txt"});
}

TEST_F(FileReplacementTest, ALinkWhoseFileIsMissingGetsItsFile)
{
    // The link's target is relative, so it has to be resolved against the link's folder and not
    // the working directory of the test.
    ASSERT_EQ(::symlink("made.txt", Path("link.txt").c_str()), 0);
    BFileReplacement file(Path("link.txt"));
    std::string error;
    ASSERT_TRUE(file.Open(error)) << error;
    ASSERT_TRUE(file.Write("x", 1));
    ASSERT_TRUE(file.Commit(error)) << error;
    EXPECT_EQ(Get("made.txt"), "x");
    struct stat status{};
    ASSERT_EQ(::lstat(Path("link.txt").c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
}

TEST_F(FileReplacementTest, TargetsThatAreNotRegularFilesAreRefusedBeforeWriting)
{
    // Opening a fifo for writing waits for a reader, so a target has to be checked before it is
    // opened or the test would hang.
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);
    ASSERT_TRUE(QDir(m_folder.path()).mkdir("folder"));
    ASSERT_EQ(::symlink(Path("fifo").c_str(), Path("to-fifo").c_str()), 0);
    // A link to itself can never be resolved and must end in an error, not in an endless walk.
    ASSERT_EQ(::symlink("loop", Path("loop").c_str()), 0);
    QStringList const before = Entries();
    for (char const* name : {"fifo", "folder", "to-fifo", "loop"})
    {
        BFileReplacement file(Path(name));
        std::string error;
        EXPECT_FALSE(file.Open(error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
    std::string file, error;
    bool exists = false;
    EXPECT_FALSE(BFileReplacement::CheckTarget("/dev/null", file, exists, error));
    EXPECT_EQ(error, "/dev/null is not a regular file");
    // Compared with the listing taken before the loop: a refused target must not leave a temporary
    // file behind.
    EXPECT_EQ(Entries(), before);
}

TEST_F(FileReplacementTest, WholeFileReadsRefuseSpecialFilesAndLongFiles)
{
    Put("small", "12345");
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);
    std::vector<char> bytes;
    std::string error;
    // The limit is inclusive: five bytes pass with a limit of 5 and fail with 4, and the failure
    // also empties the buffer filled by the first call.
    ASSERT_TRUE(BRegularFile::ReadAll(Path("small"), 5, bytes, error)) << error;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "12345");
    EXPECT_FALSE(BRegularFile::ReadAll(Path("small"), 4, bytes, error));
    EXPECT_TRUE(bytes.empty());
    // Neither waits for a writer nor reads without end.
    for (std::string const& special : {Path("fifo"), std::string("/dev/zero"), m_folder.path().toStdString()})
    {
        // A plain read would wait on the fifo for a writer and would reach the limit on /dev/zero;
        // the exact message shows that the file type was the reason. The folder itself is the
        // third case.
        EXPECT_FALSE(BRegularFile::ReadAll(special, 1 << 20, bytes, error)) << special;
        EXPECT_EQ(error, special + " is not a regular file");
        EXPECT_FALSE(BRegularFile::IsReadable(special, error)) << special;
    }
    // A file that says it is empty is still read, to its real end (as files under /proc are).
    ASSERT_TRUE(BRegularFile::ReadAll("/proc/self/status", 1 << 20, bytes, error)) << error;
    EXPECT_FALSE(bytes.empty());
}

TEST_F(FileReplacementTest, SameContentComparesPieceByPiece)
{
    std::string const big(200000, 'a');
    Put("a", big);
    Put("b", big);
    // As long as a, with 199999 equal bytes and a different last one, so the comparison has to
    // reach the very end. File d already differs in length.
    Put("c", big.substr(1) + "b");
    Put("d", "short");
    bool same = false;
    std::string error;
    ASSERT_TRUE(BRegularFile::SameContent(Path("a"), Path("b"), same, error));
    EXPECT_TRUE(same);
    ASSERT_TRUE(BRegularFile::SameContent(Path("a"), Path("c"), same, error));
    EXPECT_FALSE(same);
    ASSERT_TRUE(BRegularFile::SameContent(Path("a"), Path("d"), same, error));
    EXPECT_FALSE(same);
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);
    // The return value says whether the comparison could be made, and same holds its outcome. A
    // special file is a failure, not a difference.
    EXPECT_FALSE(BRegularFile::SameContent(Path("a"), Path("fifo"), same, error));
}

} // namespace
