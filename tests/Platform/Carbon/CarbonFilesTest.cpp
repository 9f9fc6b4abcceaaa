/*
 * Checks the file calls that work on path records: making them, reading catalog details, creating
 * and deleting files, finding the temporary folder and keeping aliases. The tests work on real
 * items in the fixture's temporary folder and compare the path held in a record with the expected
 * one. Error codes matter as much as paths, since some calls fill in their record and still return
 * an error. Environment changes are confined to a block by ScopedEnvironment.
 */
#include "Platform/Carbon/Files.h"
#include "Platform/Carbon/MacMemory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "CarbonTestSupport.h"

namespace
{
// The pointer leads into the string's own buffer. A temporary such as Path("a.txt") lives until
// the end of the full call, so passing the result straight on works, but storing it would leave it
// dangling.
UInt8 const* Bytes(std::string const& text) { return reinterpret_cast<UInt8 const*>(text.c_str()); }

// Sets a variable for the length of a block and puts the former state back at the end. A null
// value removes the variable, while an empty one sets it to empty text. The environment belongs to
// the whole process, so two of these for one name must be nested, not interleaved.
class ScopedEnvironment
{
public:
    ScopedEnvironment(char const* name, char const* value) : m_name(name)
    {
        char const* old = std::getenv(name);
        // Tells a variable that was unset from one that was set to empty text, so the destructor
        // can restore either.
        m_had = old != nullptr;
        if (old)
            m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        if (m_had)
            ::setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
    }

private:
    std::string m_name;
    std::string m_old;
    bool m_had = false;
};

class CarbonFiles : public CarbonTest::TempFolder
{
};
} // namespace

TEST_F(CarbonFiles, PathRecordsRoundTrip)
{
    Touch("a.txt");
    FSRef ref;
    // Starts as 1, so the 0 expected below shows that the call wrote it.
    Boolean isFolder = 1;
    ASSERT_EQ(FSPathMakeRef(Bytes(Path("a.txt")), &ref, &isFolder), noErr);
    EXPECT_EQ(isFolder, 0);
    UInt8 path[kCarbonPathMax];
    ASSERT_EQ(FSRefMakePath(&ref, path, sizeof(path)), noErr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(path)), Path("a.txt"));

    UInt8 small[4];
    // A buffer that is too small gives an error, not a shortened path.
    EXPECT_EQ(FSRefMakePath(&ref, small, sizeof(small)), bdNamErr);
    EXPECT_EQ(FSPathMakeRef(Bytes(Path("missing")), &ref, nullptr), fnfErr);

    // Relative paths are taken from the current folder and cleaned.
    std::string const dotted = Path("sub/../a.txt");
    // The folder has to exist before the path is resolved, since a file system cannot step through
    // "sub/.." without it.
    MakeFolder("sub");
    ASSERT_EQ(FSPathMakeRef(Bytes(dotted), &ref, nullptr), noErr);
    EXPECT_EQ(std::string(ref.path), Path("a.txt"));
}

TEST_F(CarbonFiles, CatalogInfoGivesFolderBitNameAndParent)
{
    MakeFolder("caf\xC3\xA9");
    FSRef ref;
    ASSERT_EQ(FSPathMakeRef(Bytes(Path("caf\xC3\xA9")), &ref, nullptr), noErr);
    FSCatalogInfo info;
    HFSUniStr255 name;
    FSSpec spec;
    FSRef parent;
    ASSERT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoNodeFlags, &info, &name, &spec, &parent), noErr);
    EXPECT_EQ(info.nodeFlags & kFSNodeIsDirectoryMask, kFSNodeIsDirectoryMask);
    // The name has five bytes in UTF-8 but four UTF-16 units, with the accented letter as one unit
    // at index 3.
    ASSERT_EQ(name.length, 4);
    EXPECT_EQ(name.unicode[3], 0xE9);
    EXPECT_EQ(std::string(spec.path), Path("caf\xC3\xA9"));
    EXPECT_EQ(std::string(parent.path), Path());

    FSRef root;
    ASSERT_EQ(FSPathMakeRef(Bytes("/"), &root, nullptr), noErr);
    // The root has no parent, so asking for one fails. The outputs that are not wanted are passed
    // as null.
    EXPECT_EQ(FSGetCatalogInfo(&root, kFSCatInfoNone, nullptr, nullptr, nullptr, &parent), fnfErr);
}

TEST_F(CarbonFiles, FileSpecsMayNameItemsThatDoNotExistYet)
{
    FSSpec spec;
    // The error says that the file is missing, yet the record is filled in and can be used to
    // create it. A missing folder gives dirNFErr instead.
    EXPECT_EQ(FSPathMakeFSSpec(Bytes(Path("new.txt")), &spec), fnfErr);
    EXPECT_EQ(std::string(spec.path), Path("new.txt"));
    EXPECT_EQ(FSPathMakeFSSpec(Bytes(Path("nofolder/new.txt")), &spec), dirNFErr);

    // The failed call above used the same record, so it is made afresh before the file is created.
    ASSERT_EQ(FSPathMakeFSSpec(Bytes(Path("new.txt")), &spec), fnfErr);
    ASSERT_EQ(FSpCreate(&spec, 'MOSX', 'TEMP', 0), noErr);
    EXPECT_EQ(FSPathMakeFSSpec(Bytes(Path("new.txt")), &spec), noErr);
    EXPECT_EQ(FSpCreate(&spec, 'MOSX', 'TEMP', 0), dupFNErr);
    struct stat info;
    ASSERT_EQ(::stat(spec.path, &info), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    FSRef ref;
    EXPECT_EQ(FSpMakeFSRef(&spec, &ref), noErr);
    EXPECT_EQ(FSpDelete(&spec), noErr);
    // The record still names the path, but a reference needs an existing item, so the same call
    // fails after the deletion.
    EXPECT_EQ(FSpMakeFSRef(&spec, &ref), fnfErr);
}

TEST_F(CarbonFiles, CreatingAFileNeverFollowsALink)
{
    Touch("target.txt", "keep");
    ASSERT_EQ(::symlink(Path("target.txt").c_str(), Path("link.txt").c_str()), 0);
    FSSpec spec;
    std::memset(&spec, 0, sizeof(spec));
    // The path is written in by hand, so the record names the link itself and no earlier call can
    // have resolved it.
    std::strcpy(spec.path, Path("link.txt").c_str());
    EXPECT_EQ(FSpCreate(&spec, 0, 0, 0), dupFNErr);
    QFile target(QString::fromStdString(Path("target.txt")));
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    // The old content shows that the refused call did not empty the target through the link.
    EXPECT_EQ(target.readAll(), QByteArray("keep"));
}

TEST_F(CarbonFiles, TemporaryFolderComesFromTheEnvironment)
{
    FSRef folder;
    {
        ScopedEnvironment const tmp("TMPDIR", Path().c_str());
        ASSERT_EQ(FSFindFolder(kOnSystemDisk, kTemporaryFolderType, kDontCreateFolder, &folder), noErr);
        EXPECT_EQ(std::string(folder.path), Path());
    }
    {
        // The trailing slash must be gone from the result, so both spellings give the same folder.
        ScopedEnvironment const tmp("TMPDIR", (Path() + "/").c_str());
        ASSERT_EQ(FSFindFolder(kOnSystemDisk, kTemporaryFolderType, kDontCreateFolder, &folder), noErr);
        EXPECT_EQ(std::string(folder.path), Path());
    }
    // An unset, an empty and a relative value are all passed over in favour of /tmp.
    for (char const* fallback : {static_cast<char const*>(nullptr), "", "relative/tmp"})
    {
        ScopedEnvironment const tmp("TMPDIR", fallback);
        ASSERT_EQ(FSFindFolder(kOnSystemDisk, kTemporaryFolderType, kDontCreateFolder, &folder), noErr);
        EXPECT_EQ(std::string(folder.path), "/tmp");
    }
    {
        ScopedEnvironment const tmp("TMPDIR", Path("made/here").c_str());
        // This check has to come before the next call, which creates both missing levels, "made"
        // and "here".
        EXPECT_EQ(FSFindFolder(kOnSystemDisk, kTemporaryFolderType, kDontCreateFolder, &folder), fnfErr);
        ASSERT_EQ(FSFindFolder(kOnSystemDisk, kTemporaryFolderType, kCreateFolder, &folder), noErr);
        EXPECT_EQ(std::string(folder.path), Path("made/here"));
    }
    // An unknown folder type fails even when creating is allowed.
    EXPECT_EQ(FSFindFolder(kOnSystemDisk, 'zzzz', kCreateFolder, &folder), fnfErr);
}

TEST_F(CarbonFiles, AliasesHoldThePath)
{
    Touch("doc.tif");
    AliasHandle alias = nullptr;
    Boolean isFolder = 1;
    ASSERT_EQ(FSNewAliasFromPath(nullptr, Path("doc.tif").c_str(), 0, &alias, &isFolder), noErr);
    EXPECT_EQ(isFolder, 0);
    // A handle points to a pointer to the data, so one dereference reaches the path, stored as
    // null-terminated text.
    EXPECT_STREQ(reinterpret_cast<char const*>(*alias), Path("doc.tif").c_str());

    FSRef target;
    ASSERT_EQ(FSResolveAlias(nullptr, alias, &target, nullptr), noErr);
    EXPECT_EQ(std::string(target.path), Path("doc.tif"));
    // The variable is used again for the next alias, so the handle is disposed first or its memory
    // would be lost.
    DisposeHandle(reinterpret_cast<Handle>(alias));

    ASSERT_EQ(FSNewAliasFromPath(nullptr, Path("later.tif").c_str(), 0, &alias, nullptr), noErr);
    // An alias can be made for a file that does not exist yet. Resolving it fails, but its path
    // can still be copied out.
    EXPECT_EQ(FSResolveAlias(nullptr, alias, &target, nullptr), fnfErr);
    char path[kCarbonPathMax];
    ASSERT_EQ(FSCopyAliasPath(alias, path, sizeof(path)), noErr);
    EXPECT_EQ(std::string(path), Path("later.tif"));
    DisposeHandle(reinterpret_cast<Handle>(alias));

    FSRef folder;
    ASSERT_EQ(FSPathMakeRef(reinterpret_cast<UInt8 const*>(Path().c_str()), &folder, nullptr), noErr);
    // Made from a record this time, and for a folder, which has to resolve in the same way as a
    // file.
    ASSERT_EQ(FSNewAlias(nullptr, &folder, &alias), noErr);
    ASSERT_EQ(FSResolveAlias(nullptr, alias, &target, nullptr), noErr);
    EXPECT_EQ(std::string(target.path), Path());
    DisposeHandle(reinterpret_cast<Handle>(alias));
}
