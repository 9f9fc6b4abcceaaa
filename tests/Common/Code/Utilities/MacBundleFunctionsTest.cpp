/*
 * Checks the helpers that find bundles and load shared libraries, using folders built in a
 * temporary place. A bundle is created from a folder and a name or from a file record, asked for
 * its paths and then released. A library is loaded, searched for a function and closed, and the
 * same library is refused when it lies outside the installation folder.
 */
#include "Common/Code/Utilities/MacBundleFunctions.h"

#include <cstring>

#include "UtilitiesTestSupport.h"
#include "tests/Common/Code/General/CStringTestPrinter.h"

namespace
{
class MacBundleFunctions : public UtilitiesTest::TempFolder
{
protected:
    void TearDown() override
    {
        // The installation folder is set for the whole process, so it is cleared before the folder
        // it names is torn down.
        CarbonSetInstallationFolder(nullptr);
        TempFolder::TearDown();
    }
};
} // namespace

TEST_F(MacBundleFunctions, BundlePathAndItsFolder)
{
    MakeFolder("Library/X.plugin");
    CFBundleRef bundle = nullptr;
    ASSERT_EQ(hlCreateFrameworkBundle(Path("Library").c_str(), "X.plugin", &bundle), noErr);
    char path[kCarbonPathMax];
    ASSERT_EQ(hlGetBundlePath(bundle, sizeof(path), path), noErr);
    EXPECT_EQ(std::string(path), Path("Library/X.plugin"));
    ASSERT_EQ(hlGetBundleParDirPath(bundle, sizeof(path), path), noErr);
    EXPECT_EQ(std::string(path), Path("Library"));
    char small[6];
    EXPECT_NE(hlGetBundlePath(bundle, sizeof(small), small), noErr);
    // A buffer that is too small is filled with zeros, so no partial path is left in it.
    EXPECT_EQ(std::string(small, sizeof(small)), std::string(sizeof(small), '\0'));
    CFRelease(bundle);

    FSSpec spec;
    std::memset(&spec, 0, sizeof(spec));
    std::strcpy(spec.path, Path("Library/X.plugin").c_str());
    ASSERT_EQ(hlCreateFrameworkBundle(&spec, &bundle), noErr);
    ASSERT_EQ(hlGetBundleParDirPath(bundle, sizeof(path), path), noErr);
    EXPECT_EQ(std::string(path), Path("Library"));
    CFRelease(bundle);

    // A missing bundle in an existing folder gives -1, while a missing folder gives fnfErr. The
    // variable still holds the released reference from above, so the null check proves that the
    // call cleared it.
    EXPECT_EQ(hlCreateFrameworkBundle(Path("Library").c_str(), "Y.plugin", &bundle), -1);
    EXPECT_EQ(bundle, nullptr);
    EXPECT_EQ(hlCreateFrameworkBundle(Path("None").c_str(), "X.plugin", &bundle), fnfErr);
    EXPECT_EQ(hlGetBundlePath(nullptr, sizeof(path), path), -1);
}

TEST_F(MacBundleFunctions, SharedLibrariesOnlyFromTheInstallation)
{
    MakeFolder("install");
    ASSERT_TRUE(QFile::copy(CARBON_TEST_FRAGMENT, QString::fromStdString(Path("install/libpart.so"))));
    CarbonSetInstallationFolder(Path("install").c_str());
    FSSpec spec;
    std::memset(&spec, 0, sizeof(spec));
    std::strcpy(spec.path, Path("install/libpart.so").c_str());
    CFragConnectionID connection = nullptr;
    ASSERT_EQ(hlLoadSharedLib(&spec, &connection), noErr);
    // The name is a Pascal string whose first byte is its length, 0x18 for 24 characters. The
    // literal is split because "C" and "a" are hex digits and would otherwise be read as part of
    // the escape.
    unsigned char const name[] = "\x18"
                                 "CarbonTestFragmentAnswer";
    char* address = nullptr;
    ASSERT_EQ(hlGetFunctionAddr(connection, name, &address), noErr);
    EXPECT_EQ(reinterpret_cast<int (*)()>(reinterpret_cast<void*>(address))(), 42);
    // The function's address is valid only while the library is loaded, so the connection is
    // closed after the call.
    CloseConnection(&connection);

    std::memset(&spec, 0, sizeof(spec));
    std::strcpy(spec.path, CARBON_TEST_FRAGMENT);
    EXPECT_EQ(hlLoadSharedLib(&spec, &connection), cfragNoLibraryErr);
}
