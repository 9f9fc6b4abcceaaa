/*
 * Checks how the editor's version and interface language are read and cached, and what is derived
 * from them: the application group, version and system requirements, and the installation folders.
 * A test sets up the editor first, then queries CHostVersion or CInstallation. The cached version
 * outlives a single test and a change of the editor's settings, so it has to be destroyed before a
 * new setting can be seen.
 */
#include "PhotoshopSuitesFixture.h"

#include "Common/Code/General/CException.h"
#include "Common/Code/Photoshop/CExceptionDescriptorHasNoKey.h"
#include "Common/Code/Photoshop/CHostVersion.h"
#include "Common/Code/Photoshop/CInstallation.h"
#include "Host/ADM/CADMModel.h"
#include "Host/Documents/CHostApplication.h"

namespace
{

using Common::CHostVersion;
using Common::CInstallation;
using Common::CString;

// The version is read once per process; each case starts without it.
class HostVersionTest : public PhotoshopSuitesFixture
{
protected:
    void SetUp() override
    {
        CHostVersion::Destroy();
        PhotoshopSuitesFixture::SetUp();
    }
    void TearDown() override
    {
        CHostVersion::Destroy();
        // The prefix is shared by the whole process; left in place, it would move the folders seen
        // by later tests.
        CInstallation::SetInstallPrefix(nullptr);
        PhotoshopSuitesFixture::TearDown();
    }
};

TEST_F(HostVersionTest, TheStandInEditorIsRelease10UnlessATestChoosesAnother)
{
    EXPECT_EQ(10, CHostVersion::GetMajorVersion());
    EXPECT_EQ(0, CHostVersion::GetMinorVersion());
    EXPECT_EQ(CHostVersion::eOSMacOSX, CHostVersion::GetOSType());
    EXPECT_EQ(CString("PSCS3"), CInstallation::GetApplicationGroup());
    // Major, minor, system and group were all asked for above, yet the editor was queried a single
    // time.
    EXPECT_EQ(1, engine.CallCount("ActionControl.Get")) << "read once";

    struct Case
    {
        int major;
        char const* group;
    };
    for (Case const c : {Case{8, "PSCS"}, Case{9, "PSCS2"}})
    {
        // Without this the cached release 10 would still answer and the group would stay PSCS3.
        CHostVersion::Destroy();
        engine.Application().SetVersion(c.major, 1);
        EXPECT_EQ(CString(c.group), CInstallation::GetApplicationGroup());
    }
}

// A newer release passes a minimum version check, but the application group is known per release,
// so 11 ends in an exception instead of falling back to the newest known group.
TEST_F(HostVersionTest, LaterReleasesMeetTheRequirementButHaveNoApplicationGroup)
{
    engine.Application().SetVersion(11, 0);
    EXPECT_TRUE(CHostVersion::MeetsVersionRequirement(10, -1));
    try
    {
        CInstallation::GetApplicationGroup();
        ADD_FAILURE() << "no group for release 11";
    }
    catch (Common::CException const& error)
    {
        EXPECT_EQ(CString("This version is not supported by Orvella. Please contact our technical support."), error.GetString());
        EXPECT_EQ(Common::CException::eNormal, error.GetSeverity());
    }
}

TEST_F(HostVersionTest, VersionRequirementsCompareMajorThenMinor)
{
    engine.Application().SetVersion(9, 2);
    struct Case
    {
        int major;
        int minor;
        bool met;
    };
    // Measured against 9.2. A minor of -1 accepts any minor release; 9.3 fails on the minor
    // number, while 8.5 passes because the higher major number decides before the minors are
    // compared.
    Case const cases[] = {
        {10, -1, false}, {9, -1, true}, {8, -1, true}, {9, 0, true}, {9, 2, true},
        {9, 3, false},   {8, 5, true},  {10, 0, false},
    };
    for (Case const c : cases)
        EXPECT_EQ(c.met, CHostVersion::MeetsVersionRequirement(c.major, c.minor)) << c.major << "." << c.minor;
    EXPECT_FALSE(CHostVersion::MeetsOSRequirement(CHostVersion::eOSUnknown));
    EXPECT_FALSE(CHostVersion::MeetsOSRequirement(CHostVersion::eOSMacClassic));
    EXPECT_TRUE(CHostVersion::MeetsOSRequirement(CHostVersion::eOSMacOSX));
    // A value outside the tested enumerators counts as not met.
    EXPECT_FALSE(CHostVersion::MeetsOSRequirement(static_cast<CHostVersion::EOSType>(7)));
}

TEST_F(HostVersionTest, InterfaceLanguageComesFromTheEditorsLocale)
{
    EXPECT_EQ(0, CHostVersion::GetApplicationLanguage()) << "en_US";
    struct Case
    {
        char const* locale;
        int language;
    };
    // The whole locale has to match: "ja_JPX" is not taken for "ja_JP". Unmatched locales fall
    // back to 0, the same value as English.
    for (Case const c : {Case{"ja_JP", 11}, Case{"da_DK", 1}, Case{"en_GB", 0}, Case{"ja_JPX", 0}, Case{"", 0}})
    {
        // The language is cached together with the version, so it needs the same reset to be read
        // again.
        CHostVersion::Destroy();
        engine.ADM().SetLocale(c.locale);
        EXPECT_EQ(c.language, CHostVersion::GetApplicationLanguage()) << c.locale;
    }
}

// A failed read must not leave a half-filled instance behind. Since none exists after the
// exception, the next query asks the editor afresh and succeeds.
TEST_F(HostVersionTest, AnEditorWithoutAVersionCreatesNothingAndIsAskedAgain)
{
    engine.Application().SetReportsVersion(false);
    EXPECT_THROW(CHostVersion::GetMajorVersion(), Common::Photoshop::CExceptionDescriptorHasNoKey);
    EXPECT_FALSE(CHostVersion::Exists());
    engine.Application().SetReportsVersion(true);
    EXPECT_EQ(10, CHostVersion::GetMajorVersion());
    // Covers the failed read too: its descriptor has to be released although an exception ended
    // it.
    EXPECT_EQ(0u, engine.DescriptorCount());
}

TEST_F(HostVersionTest, InstallationFoldersLieUnderTheInstallPrefix)
{
    CString const prefix("/opt/orvella/");
    // The prefix is put in front of the fixed path without its trailing slash being doubled:
    // "/opt/orvella/" is followed directly by "Applications".
    CInstallation::SetInstallPrefix(&prefix);
    EXPECT_EQ(CString("/opt/orvella/Applications/Halvoren/Orvella/Orvella Plug-in"), CInstallation::GetInstallDirectory());
    EXPECT_EQ(CInstallation::GetInstallDirectory(), CInstallation::GetApplicationDirectory());
    EXPECT_EQ(CString("/opt/orvella/Applications/Halvoren/Orvella/Tutorial data"), CInstallation::GetTutorialDataDirectory());
    CString const none;
    CInstallation::SetInstallPrefix(&none);
    EXPECT_EQ(CString("/Applications/Halvoren/Orvella/Orvella Plug-in"), CInstallation::GetInstallDirectory());
}

} // namespace
