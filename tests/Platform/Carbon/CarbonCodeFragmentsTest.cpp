/*
 * Checks that code fragments load from the installation folder and from nowhere else, and that
 * their symbols can be found and called. SetUp copies a test library into "install" and registers
 * that folder; the tests then build file records with Spec and pass them to GetDiskFragment. The
 * registered folder is shared state, so TearDown clears it for the next test.
 */
#include "Platform/Carbon/CodeFragments.h"

#include <unistd.h>

#include <cstring>

#include "CarbonTestSupport.h"

namespace
{
class CarbonCodeFragments : public CarbonTest::TempFolder
{
protected:
    void SetUp() override
    {
        MakeFolder("install");
        ASSERT_TRUE(QFile::copy(CARBON_TEST_FRAGMENT, QString::fromStdString(Path("install/libfragment.so"))));
        CarbonSetInstallationFolder(Path("install").c_str());
    }
    void TearDown() override { CarbonSetInstallationFolder(nullptr); }

    static FSSpec Spec(std::string const& path)
    {
        FSSpec spec;
        std::memset(&spec, 0, sizeof(spec));
        // strncpy adds no terminator when the source fills the space, so the last byte is left to
        // the zero from memset.
        std::strncpy(spec.path, path.c_str(), sizeof(spec.path) - 1);
        return spec;
    }

    // Builds a Pascal string: a length byte, then the characters without a terminator.
    // "CarbonTestFragmentAnswer" gets the length 24. The text may have at most 255 characters, and
    // the next call overwrites the shared buffer, so a result must be used before then.
    static Str255 const& Name(char const* text)
    {
        static Str255 name;
        name[0] = static_cast<unsigned char>(std::strlen(text));
        std::memcpy(name + 1, text, name[0]);
        return name;
    }
};
} // namespace

TEST_F(CarbonCodeFragments, LoadsFromTheInstallationFolderAndFindsSymbols)
{
    FSSpec const spec = Spec(Path("install/libfragment.so"));
    CFragConnectionID connection = nullptr;
    Str255 message;
    ASSERT_EQ(GetDiskFragment(&spec, 0, 0, nullptr, kPrivateCFragCopy, &connection, nullptr, message), noErr);
    ASSERT_NE(connection, nullptr);

    Ptr address = nullptr;
    // A placeholder that the look-up has to overwrite, so the later check cannot pass by chance.
    CFragSymbolClass symbolClass = 99;
    ASSERT_EQ(FindSymbol(connection, Name("CarbonTestFragmentAnswer"), &address, &symbolClass), noErr);
    // The function lives in the loaded fragment, so it has to be called before the connection is
    // closed.
    auto const answer = reinterpret_cast<int (*)()>(reinterpret_cast<void*>(address));
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(symbolClass, kCodeCFragSymbol);
    EXPECT_EQ(FindSymbol(connection, Name("NoSuchSymbol"), &address, nullptr), cfragNoSymbolErr);
    // The address still held the symbol found before, so null shows that a failed look-up clears
    // it.
    EXPECT_EQ(address, nullptr);
    EXPECT_EQ(CloseConnection(&connection), noErr);
    EXPECT_EQ(connection, nullptr);
}

TEST_F(CarbonCodeFragments, RefusesCodeFromAnywhereElse)
{
    MakeFolder("elsewhere");
    ASSERT_TRUE(QFile::copy(CARBON_TEST_FRAGMENT, QString::fromStdString(Path("elsewhere/libfragment.so"))));
    // The link itself lies inside the installation folder, so it is refused only if the check
    // follows it to its target.
    ASSERT_EQ(::symlink(Path("elsewhere/libfragment.so").c_str(), Path("install/liblink.so").c_str()), 0);

    struct Case
    {
        char const* name;
        std::string path;
        OSErr expected;
    };
    // Existing items that are not allowed give cfragNoLibraryErr, while a missing file inside the
    // folder gives fnfErr.
    Case const cases[] = {
        {"outside", Path("elsewhere/libfragment.so"), cfragNoLibraryErr},
        {"climbing out", Path("install/../elsewhere/libfragment.so"), cfragNoLibraryErr},
        {"link pointing out", Path("install/liblink.so"), cfragNoLibraryErr},
        {"the folder itself", Path("install"), cfragNoLibraryErr},
        {"missing", Path("install/libnone.so"), fnfErr},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        FSSpec const spec = Spec(c.path);
        // Starts as a made-up non-null value, so the null check below proves that a refused load
        // resets it.
        CFragConnectionID connection = reinterpret_cast<CFragConnectionID>(1);
        EXPECT_EQ(GetDiskFragment(&spec, 0, 0, nullptr, kPrivateCFragCopy, &connection, nullptr, nullptr),
                  c.expected);
        EXPECT_EQ(connection, nullptr);
    }

    // A folder whose name merely starts like the installation folder is not inside it.
    MakeFolder("install2");
    ASSERT_TRUE(QFile::copy(CARBON_TEST_FRAGMENT, QString::fromStdString(Path("install2/libfragment.so"))));
    // The path begins with the same characters as the installation folder, so a plain prefix
    // comparison would let it through; the match has to end at a folder boundary.
    FSSpec const sibling = Spec(Path("install2/libfragment.so"));
    CFragConnectionID connection = nullptr;
    EXPECT_EQ(GetDiskFragment(&sibling, 0, 0, nullptr, kPrivateCFragCopy, &connection, nullptr, nullptr),
              cfragNoLibraryErr);
}

TEST_F(CarbonCodeFragments, WithoutAnInstallationNothingLoads)
{
    // Undoes what SetUp registered. The library is still in place, so the refusal can come only
    // from the missing setting.
    CarbonSetInstallationFolder(nullptr);
    FSSpec const spec = Spec(Path("install/libfragment.so"));
    CFragConnectionID connection = nullptr;
    EXPECT_EQ(GetDiskFragment(&spec, 0, 0, nullptr, kPrivateCFragCopy, &connection, nullptr, nullptr),
              cfragNoLibraryErr);
}
