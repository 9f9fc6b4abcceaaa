/*
 * Tests conversions between paths and file records, temporary files and the save dialog, with real
 * files in a temporary folder. Failing calls are checked for their error code and often for what
 * they leave in the output, which is either cleared or untouched depending on the function. For
 * the save dialog, a scripted responder takes the user's place and keeps the names it was offered.
 */
#include "Common/Code/Utilities/MacFileFunctions.h"

#include <sys/stat.h>

#include <cstring>
#include <cwchar>
#include <vector>

#include "Platform/Carbon/INavPutFileResponder.h"
#include "UtilitiesTestSupport.h"
#include "tests/Common/Code/General/CStringTestPrinter.h"

namespace
{
// Fills a record without looking at the disk, so it can also name a missing file. Zeroing it first
// and copying one character less than its size keeps the path terminated; a longer path is cut.
FSSpec Spec(std::string const& path)
{
    FSSpec spec;
    std::memset(&spec, 0, sizeof(spec));
    std::strncpy(spec.path, path.c_str(), sizeof(spec.path) - 1);
    return spec;
}

class MacFileFunctions : public UtilitiesTest::TempFolder
{
};

// Gives the prepared answer to each request and logs the suggested name, so a test can check both
// directions of the exchange.
class ScriptedSaveDialog : public Carbon::INavPutFileResponder
{
public:
    Carbon::SPutFileAnswer AnswerPutFile(Carbon::SPutFileRequest const& request) override
    {
        names.push_back(request.defaultName);
        return answer;
    }
    Carbon::SPutFileAnswer answer;
    std::vector<std::string> names;
};

class MacSaveDialog : public UtilitiesTest::TempFolder
{
protected:
    void SetUp() override
    {
        TempFolder::SetUp();
        Carbon::SetNavPutFileResponder(&m_dialog);
    }
    void TearDown() override
    {
        // Takes the responder out before m_dialog is destroyed with the fixture, so no dangling
        // pointer stays registered.
        Carbon::SetNavPutFileResponder(nullptr);
        TempFolder::TearDown();
    }
    ScriptedSaveDialog m_dialog;
};
} // namespace

TEST_F(MacFileFunctions, RecordsAndPaths)
{
    MakeFolder("dir");
    Touch("dir/file.txt");

    bool isFolder = false;
    FSSpec const folder = Spec(Path("dir"));
    ASSERT_EQ(IsDirectory(&folder, &isFolder), noErr);
    EXPECT_TRUE(isFolder);
    FSSpec const file = Spec(Path("dir/file.txt"));
    ASSERT_EQ(IsDirectory(&file, &isFolder), noErr);
    EXPECT_FALSE(isFolder);
    FSSpec const missing = Spec(Path("dir/none"));
    EXPECT_EQ(IsDirectory(&missing, &isFolder), fnfErr);

    FSSpec parent;
    ASSERT_EQ(GetParentFSSpec(&file, &parent), noErr);
    EXPECT_EQ(std::string(parent.path), Path("dir"));
    // Filling the record with "x" first lets the checks on its first and last bytes show that a
    // failure clears it.
    std::memset(&parent, 'x', sizeof(parent));
    EXPECT_EQ(GetParentFSSpec(&missing, &parent), fnfErr);
    EXPECT_EQ(parent.path[0], '\0');
    EXPECT_EQ(parent.path[sizeof(parent.path) - 1], '\0');

    char path[kCarbonPathMax];
    ASSERT_EQ(FSSpecToPath(&file, sizeof(path), path), noErr);
    EXPECT_EQ(std::string(path), Path("dir/file.txt"));
    // Turning a record into a path works for a missing file, whereas the opposite direction below
    // reports fnfErr.
    ASSERT_EQ(FSSpecToPath(&missing, sizeof(path), path), noErr);
    EXPECT_EQ(std::string(path), Path("dir/none"));
    char small[8];
    EXPECT_EQ(FSSpecToPath(&file, sizeof(small), small), bdNamErr);

    FSSpec fromPath;
    ASSERT_EQ(PathToFSSpec(Path("dir/file.txt").c_str(), &fromPath), noErr);
    EXPECT_EQ(std::string(fromPath.path), Path("dir/file.txt"));
    EXPECT_EQ(PathToFSSpec(Path("dir/none").c_str(), &fromPath), fnfErr);

    FSRef ref;
    EXPECT_EQ(PathToFSRef(PathText("dir/file.txt"), ref), noErr);
    EXPECT_EQ(std::string(ref.path), Path("dir/file.txt"));
    // This is the numeric value of fnfErr.
    EXPECT_EQ(PathToFSRef(PathText("dir/none"), ref), -43);

    AEDesc desc;
    std::string const text = Path("dir/file.txt");
    // The text is passed with its length and without a terminator, so the conversion back has to
    // add one.
    ASSERT_EQ(AECreateDesc(typeUTF8Text, text.data(), static_cast<Size>(text.size()), &desc), noErr);
    FSSpec fromDesc;
    ASSERT_EQ(AEDescToFSSpec(desc, fromDesc), noErr);
    EXPECT_EQ(std::string(fromDesc.path), text);
    AEDisposeDesc(&desc);
}

TEST_F(MacFileFunctions, TemporaryFolderPathIsBounded)
{
    std::wstring const expected = Common::CString(Path().c_str()).ToWString();
    std::vector<wchar_t> buffer(1024, L'#');
    ASSERT_EQ(GetTemporaryFolderPath(1023, buffer.data()), noErr);
    EXPECT_EQ(std::wstring(buffer.data()), expected);

    // The call is told of 10 characters although the buffer has 12. It fails, yet leaves the first
    // ten characters of the path there without a terminator, and the untouched "#" at index 10
    // shows that it wrote no further.
    std::vector<wchar_t> small(12, L'#');
    EXPECT_EQ(GetTemporaryFolderPath(10, small.data()), -1);
    EXPECT_EQ(std::wstring(small.data(), 10), expected.substr(0, 10));
    EXPECT_EQ(small[10], L'#');
}

TEST_F(MacFileFunctions, TemporaryFilesAreNewAndUnpredictable)
{
    FSSpec first;
    FSSpec second;
    ASSERT_EQ(hlCreateTemporaryFile("txt", &first), noErr);
    ASSERT_EQ(hlCreateTemporaryFile("txt", &second), noErr);
    EXPECT_STRNE(first.path, second.path);
    for (FSSpec const* spec : {&first, &second})
    {
        std::string const path(spec->path);
        EXPECT_EQ(path.rfind(Path() + "/", 0), 0u) << path;
        EXPECT_EQ(path.substr(path.size() - 4), ".txt");
        struct stat info;
        ASSERT_EQ(::stat(spec->path, &info), 0);
        // Only the owner may read or write the new file.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
    FSSpec refused;
    std::memset(&refused, 'x', sizeof(refused));
    // An extension of 60 characters is refused and the record is cleared, and so is one that
    // contains a path.
    EXPECT_EQ(hlCreateTemporaryFile(std::string(60, 'e').c_str(), &refused), bdNamErr);
    EXPECT_EQ(refused.path[0], '\0');
    EXPECT_EQ(hlCreateTemporaryFile("../x", &refused), bdNamErr);
}

TEST_F(MacSaveDialog, ConfirmAndCancelAreTold)
{
    FSSpec file = Spec("/unchanged");
    unsigned char name[] = "History.txt";
    m_dialog.answer = {true, Path("chosen.txt")};
    ASSERT_TRUE(DoMacNavPutFile(&file, name));
    EXPECT_EQ(std::string(file.path), Path("chosen.txt"));

    // The record is reset to a known path before the cancelled call, to show that cancelling
    // leaves it alone even though the answer carries another path.
    file = Spec("/unchanged");
    m_dialog.answer = {false, Path("chosen.txt")};
    EXPECT_FALSE(DoMacNavPutFile(&file, name));
    EXPECT_STREQ(file.path, "/unchanged");

    // Confirming a file in a missing folder counts as failure and also leaves the record
    // unchanged.
    m_dialog.answer = {true, Path("missing/chosen.txt")};
    EXPECT_FALSE(DoMacNavPutFile(&file, nullptr));
    EXPECT_STREQ(file.path, "/unchanged");

    // The name has 299 characters and a terminator, but a Pascal string can hold 255, so the
    // dialog is offered the first 255.
    std::vector<unsigned char> longName(300, 'n');
    longName.back() = 0;
    m_dialog.answer = {false, std::string()};
    DoMacNavPutFile(&file, longName.data());

    // All four calls reached the dialog, including the cancelled and failed ones. A null name
    // arrives as an empty text.
    ASSERT_EQ(m_dialog.names.size(), 4u);
    EXPECT_EQ(m_dialog.names[0], "History.txt");
    EXPECT_EQ(m_dialog.names[2], "");
    EXPECT_EQ(m_dialog.names[3], std::string(255, 'n'));
}
