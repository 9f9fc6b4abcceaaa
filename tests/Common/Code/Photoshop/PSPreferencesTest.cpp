/*
 * Exercises the typed preference getters and setters, which keep their values in groups of the
 * editor's descriptor registry, one numbered key per preference. A setter reads the group, puts
 * the value and registers the group again; a getter reports by its return value whether a value of
 * the right kind was there. Tests go round the wrapper to the registry itself to check the stored
 * encoding or to plant values the setters would refuse. The rest covers registry failures,
 * settings that cannot be written, application properties and a restart on the same folder.
 */
#include "PhotoshopSuitesFixture.h"

#include "Common/Code/General/CException.h"
#include "Common/Code/Photoshop/CExceptionDescriptorHasNoKey.h"
#include "Common/Code/Photoshop/CPSException.h"
#include "Common/Code/Photoshop/CPSPreferences.h"
#include "Common/Code/Photoshop/CPSSuites.h"
#include "Common/Code/Photoshop/CPreferences.h"
#include "Host/Documents/CHostApplication.h"
#include "Host/Engine/CRegistryFile.h"
#include "tests/Host/HostTempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace
{

using Common::CException;
using Common::CString;
using Common::Photoshop::CPSException;
using Common::Photoshop::CPSPreferences;
using Common::Photoshop::EPSPreferenceKey;
using Common::Preferences::CPreferences;
using Common::Preferences::ECommonPreferenceKey;
using Host::CDescriptor;
using Host::CValue;

constexpr char const* kGroup = CPSPreferences::kDefaultPreferenceGroup;
constexpr char const* kDontShow = CPSPreferences::kDontShowPreferenceGroup;

class PSPreferencesTest : public PhotoshopSuitesFixture
{
protected:
    // Reads the group directly from the registry. An absent group gives an empty descriptor, so
    // Has is simply false for its keys.
    CDescriptor Stored(char const* group) { return engine.Registry().Get(group).value_or(CDescriptor{}); }
};

TEST_F(PSPreferencesTest, EveryKindRoundTripsUnderItsOwnType)
{
    // The values are chosen to expose lossy storage: a negative integer, a tiny double that must
    // compare exactly equal, and a point with one negative coordinate.
    CPSPreferences::SetInteger(Common::Photoshop::kPSPrefControlPointDecimals, -7, kGroup);
    CPSPreferences::SetDouble(Common::Photoshop::kPSPrefTransformStripSize, 2.5e-9, kGroup);
    CPSPreferences::SetBoolean(Common::Photoshop::kPSPrefTrimEdgesAfterTransform, true, kGroup);
    // Mixes two-, three- and four-byte UTF-8 sequences. The last character lies outside the basic
    // plane and takes two UTF-16 units in a QString.
    CString const text = QString::fromUtf8("/Users/j\xC3\xB6rg/\xE6\x97\xA5\xE6\x9C\xAC/\xF0\x9F\x97\xBA.tif");
    CPSPreferences::SetString(Common::Photoshop::kPSPrefControlPointDialogLayout1, text, kGroup);
    CPSPreferences::SetPoint(Common::Photoshop::kPSPrefControlPointDialogPosition, -20, 1200, kGroup);

    int i = 0;
    double d = 0.0;
    bool b = false;
    CString s;
    int x = 0;
    int y = 0;
    EXPECT_TRUE(CPSPreferences::GetInteger(Common::Photoshop::kPSPrefControlPointDecimals, i, kGroup));
    EXPECT_TRUE(CPSPreferences::GetDouble(Common::Photoshop::kPSPrefTransformStripSize, d, kGroup));
    EXPECT_TRUE(CPSPreferences::GetBoolean(Common::Photoshop::kPSPrefTrimEdgesAfterTransform, b, kGroup));
    EXPECT_TRUE(CPSPreferences::GetString(Common::Photoshop::kPSPrefControlPointDialogLayout1, s, kGroup));
    EXPECT_TRUE(CPSPreferences::GetPoint(Common::Photoshop::kPSPrefControlPointDialogPosition, x, y, kGroup));
    EXPECT_EQ(-7, i);
    EXPECT_EQ(2.5e-9, d);
    EXPECT_TRUE(b);
    EXPECT_EQ(text, s);
    EXPECT_EQ(-20, x);
    EXPECT_EQ(1200, y);

    // The encodings the editor keeps.
    CDescriptor const stored = Stored(kGroup);
    // The literal numbers are the stored keys, for example 11 for the control point decimals and
    // 46 for the strip size. They are spelled out because saved settings are found by number, so
    // renumbering the enumeration would lose users' values.
    EXPECT_EQ(static_cast<PIFourCC>('long'), stored.Find(11)->Type());
    EXPECT_EQ(static_cast<PIFourCC>('doub'), stored.Find(46)->Type());
    EXPECT_EQ(static_cast<PIFourCC>('bool'), stored.Find(52)->Type());
    EXPECT_EQ(static_cast<PIFourCC>('TEXT'), stored.Find(4)->Type());
    EXPECT_EQ(text.ToString(), stored.Find(4)->GetText()) << "UTF-8 bytes";
    EXPECT_EQ(static_cast<PIFourCC>('HlPt'), stored.Find(2)->GetClass());
    // A group must be persistent to outlive the session; the restart test at the end depends on
    // it.
    EXPECT_TRUE(engine.Registry().IsPersistent(kGroup));

    // A replaced value takes the new kind.
    CPSPreferences::SetBoolean(Common::Photoshop::kPSPrefControlPointDecimals, false, kGroup);
    // Key 11 now holds a boolean, and the integer getter does not convert it.
    EXPECT_FALSE(CPSPreferences::GetInteger(Common::Photoshop::kPSPrefControlPointDecimals, i, kGroup));
    EXPECT_TRUE(CPSPreferences::GetBoolean(Common::Photoshop::kPSPrefControlPointDecimals, b, kGroup));
}

TEST_F(PSPreferencesTest, MissingGroupKeyOrTypeLeavesTheOutValuesAlone)
{
    // None of the start values in this test is zero, false or empty, so a getter that cleared its
    // out value on failure would be noticed.
    int i = 41;
    EXPECT_FALSE(CPSPreferences::GetInteger(Common::Photoshop::kPSPrefControlPointDecimals, i, kGroup)) << "no group";
    CPSPreferences::SetInteger(Common::Photoshop::kPSPrefTransformStripSize, 5, kGroup);
    EXPECT_FALSE(CPSPreferences::GetInteger(Common::Photoshop::kPSPrefControlPointDecimals, i, kGroup)) << "no key";
    bool b = true;
    double d = 3.0;
    CString s("kept");
    // The key holds the integer 5. Each getter asks for another kind and must refuse it rather
    // than convert.
    EXPECT_FALSE(CPSPreferences::GetBoolean(Common::Photoshop::kPSPrefTransformStripSize, b, kGroup));
    EXPECT_FALSE(CPSPreferences::GetDouble(Common::Photoshop::kPSPrefTransformStripSize, d, kGroup));
    EXPECT_FALSE(CPSPreferences::GetString(Common::Photoshop::kPSPrefTransformStripSize, s, kGroup));
    EXPECT_EQ(41, i);
    EXPECT_TRUE(b);
    EXPECT_EQ(3.0, d);
    EXPECT_EQ(CString("kept"), s);
}

// GetEnum takes the lower bound, the upper bound and then the default. Callers always get a usable
// value and are not told whether it was stored.
TEST_F(PSPreferencesTest, AnEnumerationIsItsDefaultOutsideItsBounds)
{
    EPSPreferenceKey const key = Common::Photoshop::kPSPrefGeoCropPixelRounding;
    EXPECT_EQ(1, CPSPreferences::GetEnum(key, 0, 2, 1, kGroup)) << "nothing stored";
    struct Case
    {
        int stored;
        int expected;
    };
    // Both bounds are inclusive, so 0 and 2 are kept. Values outside are not clamped: 3 gives the
    // default 1, not the nearest bound 2.
    for (Case const c : {Case{0, 0}, Case{2, 2}, Case{-1, 1}, Case{3, 1}})
    {
        CPSPreferences::SetInteger(key, c.stored, kGroup);
        EXPECT_EQ(c.expected, CPSPreferences::GetEnum(key, 0, 2, 1, kGroup)) << c.stored;
    }
    CPSPreferences::SetDouble(key, 1.0, kGroup);
    EXPECT_EQ(1, CPSPreferences::GetEnum(key, 0, 2, 1, kGroup)) << "not an integer";
    // The common getter follows the same rule: 9 lies above 7, so the default 1 comes back.
    CPreferences::SetInteger(Common::Preferences::kCommonPrefDefaultReferenceFormat, 9, kGroup);
    EXPECT_EQ(1, CPreferences::GetEnum(Common::Preferences::kCommonPrefDefaultReferenceFormat, 1, 7, 1, kGroup));
}

// Two enumerations share one registry group. Their numbers overlap, so common keys are shifted
// before they are stored.
TEST_F(PSPreferencesTest, ACommonKeyIsTheHostKeyMovedUpBy0x2000)
{
    CPreferences::SetString(Common::Preferences::kCommonPrefBaseDataSourcePath, "/data/halvoren.xml", kGroup);
    CPreferences::SetBoolean(Common::Preferences::kCommonPrefDontShowTransformSetUpMessage, true, kGroup);
    CPSPreferences::SetInteger(Common::Photoshop::kPSPrefDontShowReferenceFileMessage, 4, kGroup); // 22 here, 22 + 0x2000 there

    CString path;
    // Reads a common preference through the host class by giving the shifted number, 0x2020, which
    // shows that both classes use the same storage and differ only in the key.
    EXPECT_TRUE(CPSPreferences::GetString(static_cast<EPSPreferenceKey>(32 + 0x2000), path, kGroup));
    EXPECT_EQ(CString("/data/halvoren.xml"), path);
    EXPECT_TRUE(Stored(kGroup).Has(21 + 0x2000));
    EXPECT_FALSE(Stored(kGroup).Has(21));
    int level = -1;
    // This common key is also number 22, and host key 22 already holds 4. Without the shift the
    // lookup would find that 4 and return true.
    EXPECT_FALSE(CPreferences::GetInteger(Common::Preferences::kCommonPrefCoordinateKitLogLevel, level, kGroup));
    CPreferences::SetInteger(Common::Preferences::kCommonPrefCoordinateKitLogLevel, 3, kGroup);
    int host = -1;
    EXPECT_TRUE(CPSPreferences::GetInteger(Common::Photoshop::kPSPrefDontShowReferenceFileMessage, host, kGroup));
    EXPECT_EQ(4, host) << "the two numberings never meet";
    // 22 is 0x16, hence 0x2016.
    EXPECT_EQ(static_cast<EPSPreferenceKey>(0x2016), CPreferences::StoredKey(Common::Preferences::kCommonPrefCoordinateKitLogLevel));
}

// The limit counts UTF-8 bytes, not characters, so the longest permitted text depends on its
// content.
TEST_F(PSPreferencesTest, StringsAreLimitedTo8192BytesSoThatTheyReadBackWhole)
{
    EPSPreferenceKey const key = Common::Photoshop::kPSPrefControlPointDialogLayout2;
    CString const longest(QString(8192, QLatin1Char('a')));
    CPSPreferences::SetString(key, longest, kGroup);
    CString read;
    ASSERT_TRUE(CPSPreferences::GetString(key, read, kGroup));
    EXPECT_EQ(longest, read);

    CString const twoByteLongest(QString(4096, QChar(0x00E9))); // 8192 bytes of UTF-8
    CPSPreferences::SetString(key, twoByteLongest, kGroup);
    ASSERT_TRUE(CPSPreferences::GetString(key, read, kGroup));
    EXPECT_EQ(twoByteLongest, read);

    // A setter has to read the group before it can change it, so an unchanged count of Get calls
    // proves that the text was rejected before that first step.
    int const getsBefore = engine.CallCount("DescriptorRegistry.Get");
    // The three refused texts are 8193 bytes, 4097 * 2 = 8194 bytes, and a short one with a zero
    // byte inside. The explicit size 3 is needed there, because otherwise the conversion would
    // stop at the zero.
    for (CString const& refused : {CString(QString(8193, QLatin1Char('a'))), CString(QString(4097, QChar(0x00E9))),
                                   CString(QString::fromUtf8("a\0b", 3))})
    {
        // Passes only for a CException that is not a CPSException: the refusal is the wrapper's
        // own and carries no editor code.
        try
        {
            CPSPreferences::SetString(key, refused, kGroup);
            ADD_FAILURE() << "accepted " << refused.length() << " characters";
        }
        catch (CPSException const&)
        {
            ADD_FAILURE() << "a registry error instead of the length error";
        }
        catch (CException const& error)
        {
            EXPECT_EQ(CException::eNormal, error.GetSeverity());
        }
    }
    EXPECT_EQ(getsBefore, engine.CallCount("DescriptorRegistry.Get")) << "refused before the registry is touched";
    // The previous text is untouched after all three refusals.
    ASSERT_TRUE(CPSPreferences::GetString(key, read, kGroup));
    EXPECT_EQ(twoByteLongest, read);

    // A longer text put there by other means is not handed back cut.
    CDescriptor oversized = Stored(kGroup);
    // Written straight into the registry, since SetString would not accept 8193 bytes. Starting
    // from the stored group keeps its other keys.
    oversized.Put(key, CValue::Text(std::string(8193, 'b')));
    engine.Registry().Register(kGroup, oversized, true);
    CString kept("kept");
    EXPECT_FALSE(CPSPreferences::GetString(key, kept, kGroup));
    EXPECT_EQ(CString("kept"), kept);
}

// A point is stored as an object of class 'HlPt' with two integer members, and each row breaks one
// part of that.
TEST_F(PSPreferencesTest, APointNeedsBothCoordinatesAsIntegers)
{
    struct Case
    {
        char const* what;
        PIFourCC cls;
        CValue x;
        CValue y;
    };
    Case const cases[] = {
        {"y is a double", 'HlPt', CValue::Integer(1), CValue::Float(2.0)},
        {"x is missing", 'HlPt', CValue(), CValue::Integer(2)},
        {"another class", 'Pnt ', CValue::Integer(1), CValue::Integer(2)},
    };
    for (Case const& c : cases)
    {
        CDescriptor point;
        // A default-constructed CValue has type 'none'. It stands for a missing member here, so
        // the key is left out altogether.
        if (c.x.Type() != 'none')
            point.Put('HlPX', c.x);
        point.Put('HlPY', c.y);
        CDescriptor group;
        // Key 3 is the dialog size preference read below.
        group.Put(3, CValue::Object(c.cls, point));
        engine.Registry().Register(kGroup, group, true);
        int x = -5;
        int y = -6;
        EXPECT_FALSE(CPSPreferences::GetPoint(Common::Photoshop::kPSPrefControlPointDialogSize, x, y, kGroup)) << c.what;
        // In the first row x is a valid integer and only y is wrong, yet x must stay -5. Both
        // coordinates therefore have to be checked before either is written.
        EXPECT_EQ(-5, x) << c.what;
        EXPECT_EQ(-6, y) << c.what;
    }
    EXPECT_EQ(0u, engine.DescriptorCount()) << "every descriptor read is freed";
}

// The don't-show choices live in a group of their own, so that one Purge can reset them without
// touching other settings.
TEST_F(PSPreferencesTest, PurgingTheDontShowGroupShowsEveryMessageAgain)
{
    CPSPreferences::SetBoolean(Common::Photoshop::kPSPrefDontShowTrimWarning, true, kDontShow);
    CPSPreferences::SetBoolean(Common::Photoshop::kPSPrefDontShowDeleteControlPoints, true, kDontShow);
    CPSPreferences::SetBoolean(Common::Photoshop::kPSPrefAlwaysUseDefaultReferenceFormat, true, kGroup);
    CPSPreferences::Purge(kDontShow);

    bool dontShow = false;
    // After the purge there is no stored value at all, which the getter reports by returning
    // false. This is different from a stored false, for which it would return true.
    EXPECT_FALSE(CPSPreferences::GetBoolean(Common::Photoshop::kPSPrefDontShowTrimWarning, dontShow, kDontShow));
    EXPECT_FALSE(CPSPreferences::GetBoolean(Common::Photoshop::kPSPrefDontShowDeleteControlPoints, dontShow, kDontShow));
    EXPECT_TRUE(CPSPreferences::GetBoolean(Common::Photoshop::kPSPrefAlwaysUseDefaultReferenceFormat, dontShow, kGroup))
        << "other groups stay";
    EXPECT_NO_THROW(CPSPreferences::Purge(kDontShow)) << "an absent group purges quietly";
}

TEST_F(PSPreferencesTest, RegistryFailuresThrowWithTheEditorsCode)
{
    // Pairs the suite function that is made to fail with an operation that has to reach it.
    struct Case
    {
        char const* call;
        std::function<void()> run;
    };
    // SetInteger appears twice because it uses the registry twice, reading the group and then
    // registering the changed copy, and either step can fail.
    Case const cases[] = {
        {"DescriptorRegistry.Get", [] { bool b; CPSPreferences::GetBoolean(Common::Photoshop::kPSPrefDontShowTrimWarning, b, kGroup); }},
        {"DescriptorRegistry.Get", [] { CPSPreferences::SetInteger(Common::Photoshop::kPSPrefTransformStripSize, 1, kGroup); }},
        {"DescriptorRegistry.Register", [] { CPSPreferences::SetInteger(Common::Photoshop::kPSPrefTransformStripSize, 1, kGroup); }},
        {"DescriptorRegistry.Erase", [] { CPSPreferences::Purge(kGroup); }},
    };
    for (Case const& c : cases)
    {
        engine.FailCall(c.call, -108);
        try
        {
            c.run();
            ADD_FAILURE() << c.call;
        }
        catch (CPSException const& error)
        {
            EXPECT_EQ(-108, error.GetErrorCode()) << c.call;
        }
    }
    // This includes the descriptor a setter had already fetched when registering it failed.
    EXPECT_EQ(0u, engine.DescriptorCount());
}

// An editor whose settings folder cannot be written keeps every change for the session and answers
// each with an I/O error: the changes are made, and only a registry that does not hold them refuses.
TEST_F(PSPreferencesTest, ChangesTheEditorKeepsButCannotStoreAreMade)
{
    HostTempFolder folder;
    // A plain file in place of the settings folder makes every write below that path fail, while
    // selecting it still succeeds.
    std::string const notAFolder = folder.File("plain-file");
    // The temporary stream is closed at the end of this statement, so the file exists before the
    // engine is pointed at it.
    std::ofstream(notAFolder) << "x";
    ASSERT_TRUE(engine.UseSettingsFolder(notAFolder));
    CString const text = QString::fromUtf8("/d\xC3\xA4ta");
    EXPECT_NO_THROW(CPSPreferences::SetInteger(Common::Photoshop::kPSPrefControlPointDecimals, 4, kGroup));
    EXPECT_NO_THROW(CPSPreferences::SetDouble(Common::Photoshop::kPSPrefTransformStripSize, 0.25, kGroup));
    EXPECT_NO_THROW(CPSPreferences::SetBoolean(Common::Photoshop::kPSPrefDontShowTrimWarning, true, kDontShow));
    EXPECT_NO_THROW(CPreferences::SetString(Common::Preferences::kCommonPrefLastInputReferenceFolder, text, kGroup));
    EXPECT_NO_THROW(CPSPreferences::SetPoint(Common::Photoshop::kPSPrefControlPointDialogPosition, 7, -8, kGroup));

    int i = 0;
    double d = 0.0;
    bool b = false;
    CString s;
    int x = 0;
    int y = 0;
    // Reading back shows that the values are really held for the session and that the setters did
    // not just swallow an error.
    EXPECT_TRUE(CPSPreferences::GetInteger(Common::Photoshop::kPSPrefControlPointDecimals, i, kGroup));
    EXPECT_TRUE(CPSPreferences::GetDouble(Common::Photoshop::kPSPrefTransformStripSize, d, kGroup));
    EXPECT_TRUE(CPSPreferences::GetBoolean(Common::Photoshop::kPSPrefDontShowTrimWarning, b, kDontShow));
    EXPECT_TRUE(CPreferences::GetString(Common::Preferences::kCommonPrefLastInputReferenceFolder, s, kGroup));
    EXPECT_TRUE(CPSPreferences::GetPoint(Common::Photoshop::kPSPrefControlPointDialogPosition, x, y, kGroup));
    EXPECT_EQ(4, i);
    EXPECT_EQ(0.25, d);
    EXPECT_TRUE(b);
    EXPECT_EQ(text, s);
    EXPECT_EQ(7, x);
    EXPECT_EQ(-8, y);

    // The same rule applied to erasing: the group is gone from the registry, so the storage error
    // is not passed on.
    EXPECT_NO_THROW(CPSPreferences::Purge(kDontShow));
    EXPECT_FALSE(CPSPreferences::GetBoolean(Common::Photoshop::kPSPrefDontShowTrimWarning, b, kDontShow));

    // The same editor refusing a change outright: it is not held, and the refusal is the caller's.
    engine.FailCall("DescriptorRegistry.Register", -108);
    // Here the registry still holds 4 and not the requested 5, so the error reaches the caller.
    EXPECT_THROW(CPSPreferences::SetInteger(Common::Photoshop::kPSPrefControlPointDecimals, 5, kGroup), CPSException);
    EXPECT_TRUE(CPSPreferences::GetInteger(Common::Photoshop::kPSPrefControlPointDecimals, i, kGroup));
    EXPECT_EQ(4, i);
    engine.FailCall("DescriptorRegistry.Erase", -108);
    EXPECT_THROW(CPSPreferences::Purge(kGroup), CPSException);
    EXPECT_EQ(0u, engine.DescriptorCount());
}

// These values come from the application object, not from a preference group. The same call fills
// an enumeration into a uint32_t and a count into an int32_t.
TEST_F(PSPreferencesTest, ApplicationPreferencesAreTheApplicationsProperties)
{
    uint32_t interpolation = 0;
    CPSPreferences::GetApplicationPreference('IntM', &interpolation);
    EXPECT_EQ(static_cast<uint32_t>('Bcbc'), interpolation);
    // Changing the property between two reads shows that the value is fetched each time and not
    // remembered from the first.
    engine.Application().SetInterpolation('Nrst');
    CPSPreferences::GetApplicationPreference('IntM', &interpolation);
    EXPECT_EQ(static_cast<uint32_t>('Nrst'), interpolation);
    int32_t documents = -1;
    CPSPreferences::GetApplicationPreference('NmbD', &documents);
    EXPECT_EQ(0, documents);
    // An unknown property throws, whereas the group getters return false for a missing key.
    EXPECT_THROW(CPSPreferences::GetApplicationPreference('Nope', &documents), Common::Photoshop::CExceptionDescriptorHasNoKey);
}

// Two editors one after the other on the same settings folder, as a quit and a restart.
TEST(PSPreferencesRestartTest, ValuesSurviveARestartOfTheEditor)
{
    HostTempFolder folder;
    {
        Host::CHostEditor engine;
        ASSERT_TRUE(engine.UseSettingsFolder(folder.Path()));
        Common::Photoshop::CPSSuites::Acquire(engine.BasicSuite());
        CPSPreferences::SetPoint(Common::Photoshop::kPSPrefControlPointDialogPosition, 30, 40, kGroup);
        CPreferences::SetString(Common::Preferences::kCommonPrefLastInputReferenceFolder, QString::fromUtf8("/d\xC3\xA4ta"), kGroup);
        CPSPreferences::SetBoolean(Common::Photoshop::kPSPrefDontShowCropWarning, true, kDontShow);
        // The suites belong to this engine and have to be given back before it is destroyed at the
        // end of the block.
        Common::Photoshop::CPSSuites::Release();
    }
    // A new engine starts with nothing in memory, so whatever is read below must have come from
    // the folder.
    Host::CHostEditor engine;
    ASSERT_TRUE(engine.UseSettingsFolder(folder.Path()));
    Common::Photoshop::CPSSuites::Acquire(engine.BasicSuite());
    int x = 0;
    int y = 0;
    CString path;
    bool dontShow = false;
    EXPECT_TRUE(CPSPreferences::GetPoint(Common::Photoshop::kPSPrefControlPointDialogPosition, x, y, kGroup));
    EXPECT_TRUE(CPreferences::GetString(Common::Preferences::kCommonPrefLastInputReferenceFolder, path, kGroup));
    EXPECT_TRUE(CPSPreferences::GetBoolean(Common::Photoshop::kPSPrefDontShowCropWarning, dontShow, kDontShow));
    // The values are already in local variables, so they can be compared after the suites are
    // gone.
    Common::Photoshop::CPSSuites::Release();
    EXPECT_EQ(30, x);
    EXPECT_EQ(40, y);
    EXPECT_EQ(CString(QString::fromUtf8("/d\xC3\xA4ta")), path);
    EXPECT_TRUE(dontShow);
}

} // namespace
