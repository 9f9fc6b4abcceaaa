/*
 * Checks the registry of georeference file formats: the order in which formats are tried on
 * loading, which of them are offered for a document and a mask, the filter strings for file
 * dialogs, and the file names derived from an image path. The fixture connects the Photoshop
 * suites to an editor of its own around each test. A test that needs other settings writes the
 * preferences first and then builds a new CFormatsDB, since the loading priorities come from them.
 * Expected lists compare order as well as content. The last test alone uses the shared instance,
 * and it destroys that instance again.
 */
#include "Common/Code/General/CException.h"
#include "Common/Code/General/CExceptionUnknownEnum.h"
#include "Common/Code/Photoshop/CPSSuites.h"
#include "Common/Code/Photoshop/CPreferences.h"
#include "Core/General/CFileFormatInfo.h"
#include "Core/General/CFormatsDB.h"
#include "Host/Editor/CHostEditor.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{

using Common::CString;
using Common::Geo::EGeoreferenceFormat;
using Common::Preferences::CPreferences;
using ORV::Core::CFileFormatInfo;
using ORV::Core::CFormatsDB;
using ORV::Core::eIODirectionInput;
using ORV::Core::eIODirectionOutput;

// As a document format this value lets GeoTIFF into the lists. Passed to SetLoadingPriority it
// reaches all formats, and returned by GetFormatIDByFilter it stands for the combined "all
// supported" filter.
constexpr EGeoreferenceFormat kAny = Common::Geo::eGeoreferenceFormatUnset;
// Serves both as the format of a document that is not a TIFF and as the "nothing matched" result
// of the lookups that do not throw.
constexpr EGeoreferenceFormat kNone = Common::Geo::eGeoreferenceFormatNone;
constexpr EGeoreferenceFormat kWorld = Common::Geo::eGeoreferenceFormatWorldFile;
constexpr EGeoreferenceFormat kRSF = Common::Geo::eGeoreferenceFormatRSF;
constexpr EGeoreferenceFormat kGeoTIFF = Common::Geo::eGeoreferenceFormatGeoTIFF;
constexpr EGeoreferenceFormat kTAB = Common::Geo::eGeoreferenceFormatMapInfoTAB;
constexpr EGeoreferenceFormat kERS = Common::Geo::eGeoreferenceFormatERMapperERS;
constexpr EGeoreferenceFormat kCSV = Common::Geo::eGeoreferenceFormatCommaDelimitedPoints;
constexpr EGeoreferenceFormat kText = Common::Geo::eGeoreferenceFormatWhitespaceDelimitedPoints;

// Keeps the order of the list, so a comparison of ids also checks the sorting, and a failure
// prints numbers instead of pointers.
std::vector<int> Ids(CFormatsDB::FormatsList const& formats)
{
    std::vector<int> ids;
    for (CFileFormatInfo const* format : formats)
        ids.push_back(format->GetID());
    return ids;
}

// Takes a snapshot of all seven formats, so that a test notices a change to a format it did not
// mean to touch. The ids listed here must be registered, because GetFormatByID throws for an
// unknown one.
std::map<int, int> Priorities(CFormatsDB const& registry)
{
    std::map<int, int> priorities;
    for (EGeoreferenceFormat id : {kWorld, kRSF, kGeoTIFF, kTAB, kERS, kCSV, kText})
        priorities[id] = registry.GetFormatByID(id)->GetLoadingPriority();
    return priorities;
}

// A fresh editor per test, so that the preferences start empty.
class FormatsDBTest : public ::testing::Test
{
protected:
    // The editor is a member of the fixture, so it exists before the suites are acquired here and
    // is still alive when TearDown releases them.
    void SetUp() override { Common::Photoshop::CPSSuites::Acquire(engine.BasicSuite()); }
    void TearDown() override { Common::Photoshop::CPSSuites::Release(); }

    static CString Group() { return CString(CPreferences::kDefaultPreferenceGroup); }

    // Higher priorities come first, and formats of equal priority keep their table order: World,
    // RSF, TAB, ERS, GeoTIFF, CSV, text.
    std::vector<int> SortedReferenceFormats(CFormatsDB const& registry) const
    {
        return Ids(
            registry.GetPrioritySortedInputFormats(eIODirectionInput, ORV::Core::eFormatTypeReference));
    }

    Host::CHostEditor engine;
};

TEST_F(FormatsDBTest, LoadingPrioritiesFollowThePreferences)
{
    // With nothing stored GeoTIFF has priority 2 and World 1. RSF, TAB and ERS share 0 and follow
    // in table order.
    EXPECT_EQ((std::vector<int>{kGeoTIFF, kWorld, kRSF, kTAB, kERS}), SortedReferenceFormats(CFormatsDB()))
        << "no preferences: GeoTIFF first, then the default world files, then table order";

    // Turning this option off takes away GeoTIFF's lead. TAB gets priority 1 as the stored default
    // and the rest have 0, so GeoTIFF drops to its table position, behind ERS.
    CPreferences::SetBoolean(Common::Preferences::kCommonPrefReferenceFormatRegistryOption, false, Group());
    CPreferences::SetInteger(Common::Preferences::kCommonPrefDefaultReferenceFormat, kTAB, Group());
    EXPECT_EQ((std::vector<int>{kTAB, kWorld, kRSF, kERS, kGeoTIFF}), SortedReferenceFormats(CFormatsDB()));

    // Control-point formats are sorted by the same priorities.
    EXPECT_EQ((std::vector<int>{kTAB, kRSF, kGeoTIFF, kCSV, kText}),
              Ids(CFormatsDB().GetPrioritySortedInputFormats(eIODirectionInput,
                                                             ORV::Core::eFormatTypeControlPoints)));
}

TEST_F(FormatsDBTest, AStoredDefaultFormatThatNamesNoFormatCountsAsWorldFiles)
{
    // The values lie below, between and above usable ids, and 0 is the "none" format. Each must
    // end in the same state as an empty preference: World at priority 1, with GeoTIFF still ahead
    // of it.
    for (int stored : {3, 4, 0, 8, -5})
    {
        CPreferences::SetInteger(Common::Preferences::kCommonPrefDefaultReferenceFormat, stored, Group());
        CFormatsDB const registry;
        EXPECT_EQ(ORV::Core::eLoadingPriorityDefaultFormat,
                  registry.GetFormatByID(kWorld)->GetLoadingPriority())
            << stored;
        EXPECT_EQ((std::vector<int>{kGeoTIFF, kWorld, kRSF, kTAB, kERS}), SortedReferenceFormats(registry))
            << stored;
    }
}

// A priority other than the default belongs to one format at a time: giving it to a format takes
// it from the one that had it. The map of expected values is edited step by step, so each check
// also covers the effects of the earlier calls.
TEST_F(FormatsDBTest, SetLoadingPriorityMovesAPriorityOrClearsIt)
{
    CFormatsDB registry;
    // The starting point is that of empty preferences: 2 for GeoTIFF, 1 for World and 0 for the
    // others.
    std::map<int, int> expected{{kWorld, 1}, {kRSF, 0}, {kGeoTIFF, 2}, {kTAB, 0},
                                {kERS, 0},   {kCSV, 0}, {kText, 0}};
    EXPECT_EQ(expected, Priorities(registry));

    registry.SetLoadingPriority(kRSF, ORV::Core::eLoadingPriorityDefaultFormat);
    expected[kWorld] = 0;
    expected[kRSF] = 1;
    EXPECT_EQ(expected, Priorities(registry)) << "priority 1 moves from World to RSF";

    // The call still takes priority 2 away from its holder although no format receives it, which
    // makes kNone the way to withdraw a priority.
    registry.SetLoadingPriority(kNone, ORV::Core::eLoadingPriorityGeoTIFFFirst);
    expected[kGeoTIFF] = 0;
    EXPECT_EQ(expected, Priorities(registry)) << "format 0 matches none and clears priority 2 everywhere";

    // At this point only RSF still has a priority, 1. Setting the default priority for any format
    // brings it back to 0 with all the others.
    registry.SetLoadingPriority(kAny, ORV::Core::eLoadingPriorityDefault);
    EXPECT_EQ((std::map<int, int>{
                  {kWorld, 0}, {kRSF, 0}, {kGeoTIFF, 0}, {kTAB, 0}, {kERS, 0}, {kCSV, 0}, {kText, 0}}),
              Priorities(registry));
}

TEST_F(FormatsDBTest, FormatsListsOfferGeoTIFFOnlyForTIFFDocumentsOrAnyDocument)
{
    CFormatsDB const registry;
    struct Case
    {
        EGeoreferenceFormat documentFormat;
        int mask;
        std::vector<int> ids;
    };
    // A format is listed only if it has all bits of the mask. Mask 1 gives the reference formats
    // and mask 4 those that take control points. Mask 0x45 needs both, so World and ERS fail on 4,
    // CSV and text drop out as well, and RSF and TAB remain. GeoTIFF also depends on the document:
    // it is missing for kNone and present for kGeoTIFF and kAny.
    Case const cases[] = {
        {kNone, 1, {kWorld, kRSF, kTAB, kERS}},
        {kGeoTIFF, 1, {kWorld, kRSF, kTAB, kERS, kGeoTIFF}},
        {kAny, 4, {kRSF, kTAB, kGeoTIFF, kCSV, kText}},
        {kNone, 0x45, {kRSF, kTAB}},
    };
    for (Case const& c : cases)
    {
        CFormatsDB::FormatsList formats;
        // The list is filled by appending, so each case starts with an empty one of its own.
        registry.GetFormatsList(formats, eIODirectionInput, c.documentFormat, c.mask);
        EXPECT_EQ(c.ids, Ids(formats)) << c.documentFormat << " mask " << c.mask;
    }

    // Appended after what the caller already has, names in the same order.
    QStringList names{"kept"};
    registry.GetFormatsNames(names, eIODirectionOutput, kNone, 1);
    EXPECT_EQ((QStringList{"kept", "World Files", "Blue Marble Reference Files", "MapInfo TAB Files",
                           "ER Mapper ERS Files"}),
              names);
}

// The default is not simply the first format of the list. For mask 4 the text format is chosen,
// although RSF, TAB and CSV stand before it in the table.
TEST_F(FormatsDBTest, DefaultFormatDependsOnTheMask)
{
    CFormatsDB const registry;
    EXPECT_EQ(kWorld, registry.GetDefaultFormatID(eIODirectionOutput, kNone, 0x41));
    EXPECT_EQ(kRSF, registry.GetDefaultFormatID(eIODirectionOutput, kNone, 0x45))
        << "world files cannot hold control points";
    EXPECT_EQ(kText, registry.GetDefaultFormatID(eIODirectionOutput, kNone, 4));
    EXPECT_EQ(kGeoTIFF, registry.GetDefaultFormatID(eIODirectionOutput, kGeoTIFF, 0x45))
        << "GeoTIFF comes first for a TIFF document";
    // A mask that no format satisfies gives kNone as an ordinary result, while 0x40 on its own is
    // refused with an exception. Callers have to be ready for both.
    EXPECT_EQ(kNone, registry.GetDefaultFormatID(eIODirectionOutput, kNone, 0x81 | 0x4))
        << "no format has these";
    EXPECT_THROW(registry.GetDefaultFormatID(eIODirectionOutput, kNone, 0x40), Common::CExceptionUnknownEnum);
}

TEST_F(FormatsDBTest, AllSupportedFiltersListEveryPatternWithABlankBeforeTheParenthesis)
{
    CFormatsDB const registry;
    // For input, World contributes all ten of its patterns. The combined entry has lower-case
    // patterns only, and a blank follows each of them, the last one included.
    EXPECT_EQ(
        CString("All supported formats (*.tfw *.tifw *.wld *.jgw *.pgw *.sdw *.eww *.blw *.dmw *.bpw *.rsf "
                "*.tab *.ers )"),
        registry.GetAllSupportedFilesFilter(eIODirectionInput, kNone, 1, true));
    // For output, World contributes just its first pattern, *.tfw, and the title changes with the
    // direction.
    EXPECT_EQ(CString("Output all formats (*.tfw *.rsf *.tab *.ers )"),
              registry.GetAllSupportedFilesFilter(eIODirectionOutput, kNone, 1, true));
    // Any document brings in GeoTIFF with both of its patterns, and mask 4 removes World and ERS.
    EXPECT_EQ(CString("Output all formats (*.rsf *.tab *.tif *.tiff *.csv *.txt )"),
              registry.GetAllSupportedFilesFilter(eIODirectionOutput, kAny, 4, false));
}

TEST_F(FormatsDBTest, PreprocessFilterAddsTheUpperCaseFormOfEveryPattern)
{
    struct Case
    {
        char const* filter;
        char const* expected;
    };
    // Only text inside parentheses is changed, and each group is handled separately. In the third
    // case the double blank between *.b and *.c shrinks to one, giving "*.b *.B *.c *.C". Text
    // after the closing parenthesis stays, and an empty filter stays empty.
    Case const cases[] = {
        {"GeoTIFF files(*.tif *.tiff)", "GeoTIFF files(*.tif *.TIF *.tiff *.TIFF)"},
        {"Text files (*.txt)", "Text files (*.txt *.TXT)"},
        {"A(*.a)B(*.b  *.c)", "A(*.a *.A)B(*.b *.B *.c *.C)"},
        {"A(*.a) trailing", "A(*.a *.A) trailing"},
        {"", ""},
    };
    for (Case const& c : cases)
        EXPECT_EQ(CString(c.expected), CFileFormatInfo::PreprocessFilter(c.filter)) << c.filter;
}

TEST_F(FormatsDBTest, ExtensionsAndFirstExtensions)
{
    CFormatsDB const registry;
    CFileFormatInfo const& world = *registry.GetFormatByID(kWorld);
    // The list already holds "tfw". World adds its ten extensions, "tfw" among them, which makes
    // eleven entries with one duplicate.
    std::list<CString> extensions{"tfw"};
    world.GetExtensionsList(extensions, eIODirectionInput, true);
    ASSERT_EQ(11u, extensions.size()) << "extensions are not made unique";
    EXPECT_EQ(CString("bpw"), extensions.back());

    // In pattern form the entry already present is skipped, so nine new patterns join it and the
    // total is ten.
    std::list<CString> patterns{"*.tfw"};
    world.GetExtensionsList(patterns, eIODirectionInput, false);
    EXPECT_EQ(10u, patterns.size()) << "patterns already listed are not repeated";

    EXPECT_EQ(CString("*.tfw"), world.GetFirstExtension(eIODirectionOutput, false));
    EXPECT_EQ(CString("tfw"), world.GetFirstExtension(eIODirectionOutput, true));
    // The pattern *.* names no extension, so the search moves on to the next filter and finds
    // "txt". If there is no other filter the result is an empty string.
    EXPECT_EQ(CString("txt"), CFileFormatInfo::GetFirstExtensionFromFilter("All (*.*);;Text (*.txt)", true));
    EXPECT_EQ(CString(), CFileFormatInfo::GetFirstExtensionFromFilter("All (*.*)", true));
}

TEST_F(FormatsDBTest, FilterMatchingAndTheFormatOfAFile)
{
    CFormatsDB const registry;
    CString matched;
    // Matching ignores case, and the pattern is reported as the format lists it, not in the
    // spelling of the file name.
    EXPECT_TRUE(registry.GetFormatByID(kWorld)->IsMatchFilter("area.TFW", eIODirectionInput, &matched));
    EXPECT_EQ(CString("*.tfw"), matched);
    // A pattern matches the end of the name, never a part of it.
    EXPECT_FALSE(registry.GetFormatByID(kWorld)->IsMatchFilter("area.tfw.bak", eIODirectionInput, nullptr));
    EXPECT_FALSE(registry.GetFormatByID(kTAB)->IsMatchFilter("x.tab.old", eIODirectionInput, nullptr));
    EXPECT_FALSE(registry.GetFormatByID(kTAB)->IsMatchFilter("x.tablet", eIODirectionInput, nullptr));
    // The ".tab" inside the folder name does not get in the way: the ending of the whole path
    // decides.
    EXPECT_TRUE(registry.GetFormatByID(kTAB)->IsMatchFilter("/maps/my.tab.files/x.TAB", eIODirectionInput, nullptr));
    EXPECT_EQ(kNone, registry.FindMatchingFormat("/maps/area.tfw.bak", "/maps/area.tif", kNone, eIODirectionInput, 1, nullptr));
    EXPECT_FALSE(registry.GetFormatByID(kRSF)->IsMatchFilter("area.tfw", eIODirectionInput, nullptr));

    // The two paths differ in folder but have the same file name, and the file is still taken as
    // the document's own.
    EXPECT_EQ(kGeoTIFF, registry.FindMatchingFormat("/maps/area.tif", "/other/area.tif", kGeoTIFF,
                                                    eIODirectionInput, 1, nullptr))
        << "the document's own file takes the document format";
    EXPECT_EQ(kTAB, registry.FindMatchingFormat("/maps/area.TAB", "/maps/area.tif", kNone, eIODirectionInput,
                                                1, &matched));
    EXPECT_EQ(CString("*.tab"), matched);
    // With a document that is not a TIFF, GeoTIFF is not among the candidates, so a .tif file
    // finds no format at all.
    EXPECT_EQ(kNone, registry.FindMatchingFormat("/maps/area.tif", "/maps/x.tif", kNone, eIODirectionInput, 1,
                                                 nullptr));
}

TEST_F(FormatsDBTest, JoinedFiltersAndTheFormatOfAPickedFilter)
{
    CFormatsDB const registry;
    // The combined entry comes first and "All Files" last. Between them each format has its own
    // entry with patterns in both cases. World shows all ten patterns there, even for output,
    // while the combined entry shows only *.tfw.
    EXPECT_EQ(
        QString("Output all formats (*.tfw *.rsf *.tab *.ers );;World files(*.tfw *.TFW *.tifw *.TIFW *.wld "
                "*.WLD "
                "*.jgw *.JGW *.pgw *.PGW *.sdw *.SDW *.eww *.EWW *.blw *.BLW *.dmw *.DMW *.bpw *.BPW);;Blue "
                "Marble "
                "Reference files(*.rsf *.RSF);;MapInfo TAB files(*.tab *.TAB);;ER Mapper ERS files(*.ers "
                "*.ERS);;;;;;All Files (*.*)"),
        registry.GetJoinedFilter(eIODirectionOutput, kNone, 1, true, true))
        << "GeoTIFF is left out but keeps its separator";

    // A picked filter is recognised by its complete text. The combined entry gives kAny, and the
    // TAB entry is found only with its upper-case pattern: without *.TAB the result is kNone.
    CString const all = registry.GetAllSupportedFilesFilter(eIODirectionInput, kNone, 1, true);
    EXPECT_EQ(kAny, registry.GetFormatIDByFilter(all, eIODirectionInput, kNone, 1));
    EXPECT_EQ(kTAB,
              registry.GetFormatIDByFilter("MapInfo TAB files(*.tab *.TAB)", eIODirectionInput, kNone, 1));
    EXPECT_EQ(kNone, registry.GetFormatIDByFilter("MapInfo TAB files(*.tab)", eIODirectionInput, kNone, 1));
}

TEST_F(FormatsDBTest, ReferenceFileNamesForAnImage)
{
    CFormatsDB const registry;
    struct Case
    {
        EGeoreferenceFormat format;
        char const* path;
        bool replaceExtension;
        char const* embedded;
        char const* expected;
    };
    // Without replaceExtension the path comes back as it is, whatever the format. With it, an
    // extension is replaced, or added if the path has none. GeoTIFF has no extension of its own to
    // add: it takes the embedded one, so "/maps/area" with an empty one stays "/maps/area".
    Case const cases[] = {
        {kWorld, "/maps/area.tif", true, "", "/maps/area.tfw"},
        {kRSF, "/maps/area.tif", true, "", "/maps/area.rsf"},
        {kGeoTIFF, "/maps/area.tif", true, "tif", "/maps/area.tif"},
        {kWorld, "/maps/area.tif", false, "", "/maps/area.tif"},
        {kTAB, "/maps/area.tif", false, "", "/maps/area.tif"},
        {kWorld, "/maps/area", true, "", "/maps/area.tfw"},
        {kGeoTIFF, "/maps/area", true, "", "/maps/area"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(CString(c.expected), registry.GetFormatByID(c.format)->MakeFileName(
                                           c.path, eIODirectionOutput, c.replaceExtension, c.embedded))
            << c.format << " " << c.path;

    std::map<EGeoreferenceFormat, CString> names;
    // Mask 0x41 leaves out ERS, which mask 1 alone would list. GeoTIFF is mapped to the image
    // itself, since its georeference is stored inside that file.
    registry.GetFormatsFileNamesMap(names, "/maps/area.tif", eIODirectionOutput, kGeoTIFF, 0x41,
                                    "/maps/area.tif", true);
    EXPECT_EQ((std::map<EGeoreferenceFormat, CString>{{kWorld, "/maps/area.tfw"},
                                                      {kRSF, "/maps/area.rsf"},
                                                      {kTAB, "/maps/area.tab"},
                                                      {kGeoTIFF, "/maps/area.tif"}}),
              names);
}

TEST_F(FormatsDBTest, RecordsAndUnknownFormats)
{
    CFormatsDB const registry;
    // Both lookups must return the same record, not merely equal ones, so the pointers are
    // compared.
    EXPECT_EQ(registry.GetFormatByID(kWorld), registry.GetFormatByName("World Files"));
    CFileFormatInfo const& geoTiff = *registry.GetFormatByID(kGeoTIFF);
    EXPECT_FALSE(geoTiff.IsSideCar());
    // The comparison with the document format is case-sensitive, unlike the matching of file
    // patterns.
    EXPECT_TRUE(geoTiff.IsMatchDocumentFormat("TIFF"));
    EXPECT_FALSE(geoTiff.IsMatchDocumentFormat("tiff"));
    EXPECT_EQ(ORV::Core::eIOProviderPointsReader, registry.GetFormatByID(kCSV)->GetIOProvider());
    EXPECT_TRUE(registry.GetFormatByID(kERS)->IsOfType(ORV::Core::eFormatTypeReference));
    EXPECT_FALSE(registry.GetFormatByID(kERS)->IsOfType(ORV::Core::eFormatTypeControlPoints));
    EXPECT_THROW(geoTiff.IsOfType(static_cast<ORV::Core::EFormatType>(3)), Common::CExceptionUnknownEnum);

    // Two lambdas have different types, so they are wrapped in std::function to fit into one list.
    // Names are looked up case-sensitively, which makes "world files" as unknown as id 3.
    for (auto const& lookup :
         {std::function<void()>([&] { registry.GetFormatByID(static_cast<EGeoreferenceFormat>(3)); }),
          std::function<void()>([&] { registry.GetFormatByName("world files"); })})
    {
        try
        {
            lookup();
            // Reached only when the lookup returns without throwing.
            ADD_FAILURE() << "an unknown format was found";
        }
        catch (Common::CException const& error)
        {
            EXPECT_EQ(CString("[Internal Error]: Unexpected georeference format."), error.GetString());
        }
    }
}

TEST_F(FormatsDBTest, TheSingletonIsCreatedOnFirstUse)
{
    // The instance is shared by the whole program, so this holds only if each earlier test that
    // created it has destroyed it. The fixture does not do so, which is why the test ends with
    // Destroy.
    ASSERT_FALSE(CFormatsDB::Exists());
    CFormatsDB* const registry = CFormatsDB::Get();
    // Create returns the existing instance instead of replacing it, so the pointer obtained from
    // Get stays valid until Destroy.
    EXPECT_EQ(registry, CFormatsDB::Create());
    EXPECT_EQ(kWorld, registry->GetFormatByName("World Files")->GetID());
    CFormatsDB::Destroy();
    EXPECT_FALSE(CFormatsDB::Exists());
}

} // namespace
