/*
 * Checks a geodetic data source from two sides: how its entries map to systems and datums of the
 * PROJ database, and how the XML files behind it are read, refused and saved. The LoadedDataSource
 * tests share one data source, loaded once for the suite and set as the current one, and they only
 * query it. The other tests make their own objects, because they provoke failures or change the
 * contents. Reads that could hang or exhaust memory run in a child process first and are repeated
 * here only once the child has reported a refusal.
 */
#include "Platform/Kozavir/CDataSource.h"
#include "Platform/Kozavir/CDataSourceReader.h"
#include "Platform/Kozavir/CGeodeticCoordSys.h"
#include "Platform/Kozavir/CKozavirError.h"
#include "Platform/Kozavir/CProjContext.h"
#include "Platform/Kozavir/CText.h"

#include "tests/Faults/FaultEnvironment.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstring>
#include <fstream>
#include <memory>

using namespace Kozavir;
using namespace Kozavir::DS;

namespace
{
std::wstring BaseFile()
{
    return CDataSource::GetDefaultFolder() + L"/" + CDataSource::kBaseFileName;
}

class LoadedDataSource : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite. The folder has to exist first because the
    // custom path is built from it. No custom.xml is written there, so the load has to accept a
    // custom path with no file behind it. SetCurrent gets a raw pointer, and ownership stays with
    // s_dataSource.
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<QTemporaryDir>();
        s_dataSource = std::make_unique<CDataSource>();
        s_dataSource->Load(BaseFile(), (s_folder->path() + "/custom.xml").toStdWString());
        CDataSource::SetCurrent(s_dataSource.get());
    }
    static void TearDownTestSuite()
    {
        // The current pointer is cleared before its object is destroyed, so it never dangles. The
        // folder goes last because the data source was given a path inside it.
        CDataSource::SetCurrent(nullptr);
        s_dataSource.reset();
        s_folder.reset();
    }

    // Static because GoogleTest makes a new fixture object for each test, while these two must
    // last for the whole suite.
    static std::unique_ptr<QTemporaryDir> s_folder;
    static std::unique_ptr<CDataSource> s_dataSource;
};

std::unique_ptr<QTemporaryDir> LoadedDataSource::s_folder;
std::unique_ptr<CDataSource> LoadedDataSource::s_dataSource;

std::string WriteTemporary(QTemporaryDir const& folder, char const* name, std::string const& text)
{
    // The stream below is a temporary that is flushed and closed at the end of its statement, so
    // the text is on disk before the path is returned.
    std::string const path = (folder.path() + "/" + name).toStdString();
    std::ofstream(path) << text;
    return path;
}
} // namespace

TEST_F(LoadedDataSource, EveryBaseEntryResolvesInTheDatabase)
{
    for (auto const& entry : s_dataSource->GetSystems())
    {
        std::unique_ptr<CS::CCoordSys> const system(
            s_dataSource->GetCoordSysNonThrow(CIdentifier(CDataSource::kIssuerGC, entry.code)));
        // The null check comes first because a failed lookup gives a null pointer. EXPECT lets the
        // loop go on, so one run names each entry that fails.
        EXPECT_TRUE(system && system->IsValid()) << std::string(entry.code.begin(), entry.code.end());
    }
    for (auto const& entry : s_dataSource->GetDatums())
    {
        // The datum is looked up by its ER Mapper code but compared by its own code, which ties
        // the two names of an entry together. A lookup that landed on another entry's datum would
        // show up in the comparison.
        std::unique_ptr<CS::CHorizontalDatum> const datum(
            s_dataSource->GetHorizontalDatumNonThrow(CIdentifier(CDataSource::kIssuerERMapper, entry.erMapperCode)));
        ASSERT_TRUE(datum) << std::string(entry.code.begin(), entry.code.end());
        EXPECT_EQ(datum->GetIdentifierCode(CDataSource::kIssuerGC), entry.code);
    }
}

TEST_F(LoadedDataSource, ERMapperProjectionCodesTable)
{
    struct Case
    {
        wchar_t const* code;
        char const* epsg;
    };
    // The UTM names follow a rule that can be checked by hand: N adds the zone to 32600 and S adds
    // it to 32700, so NUTM32 gives 32632 and SUTM56 gives 32756. NUTM01 covers a zone written with
    // a leading zero.
    Case const cases[] = {
        {L"NUTM32", "32632"}, {L"SUTM56", "32756"}, {L"NUTM01", "32601"}, {L"GEODETIC", "4326"},
        {L"NAD27", "4267"},   {L"OSGB36", "4277"},  {L"BNG", "27700"},    {L"MGA55", "28355"},
        {L"LAMB93", "2154"},
    };
    for (auto const& c : cases)
    {
        std::unique_ptr<CS::CCoordSys> const system(
            s_dataSource->GetCoordSysNonThrow(CIdentifier(CDataSource::kIssuerERMapper, c.code)));
        ASSERT_TRUE(system) << c.epsg;
        // The expected code is widened character by character from the narrow literal, which is
        // enough for digits.
        EXPECT_EQ(system->GetDatabaseIdentifier().GetCode(), std::wstring(c.epsg, c.epsg + std::strlen(c.epsg)));
    }
    // UTM zones run from 1 to 60, so 61 and 0 lie just outside either end, and XUTM32 has a valid
    // zone behind a wrong prefix. Unknown names must give null, not an exception or a nearby
    // system.
    for (wchar_t const* unknown : {L"NUTM61", L"NUTM0", L"XUTM32", L"RAW", L""})
        EXPECT_EQ(s_dataSource->GetCoordSysNonThrow(CIdentifier(CDataSource::kIssuerERMapper, unknown)), nullptr);
}

TEST_F(LoadedDataSource, DatumOfASystemCarriesItsERMapperName)
{
    // This system comes straight from the database and not through an entry, yet its datum must
    // still report the ER Mapper name.
    CS::CCoordSys const nad83 = CS::CCoordSys::FromDatabase("EPSG", "26917");
    EXPECT_EQ(nad83.GetHorizontalDatum().GetIdentifierCode(CDataSource::kIssuerERMapper), L"NAD83");
    CS::CCoordSys const wgs84 = CS::CCoordSys::FromDatabase("EPSG", "32632");
    EXPECT_EQ(wgs84.GetHorizontalDatum().GetIdentifierCode(CDataSource::kIssuerERMapper), L"WGS84");
}

TEST_F(LoadedDataSource, DatumPutUnderAProjectedSystemChangesItsDatum)
{
    CS::CCoordSys system = CS::CCoordSys::FromDatabase("EPSG", "32617");
    std::unique_ptr<CS::CHorizontalDatum> const nad27(
        s_dataSource->GetHorizontalDatumNonThrow(CIdentifier(CDataSource::kIssuerERMapper, L"NAD27")));
    ASSERT_TRUE(nad27);
    // Swaps only the datum: WGS 84 / UTM zone 17N (32617) must become equivalent to NAD27 / UTM
    // zone 17N (26717), with the projection kept.
    system.SetHorizontalDatum(*nad27);
    EXPECT_EQ(system.GetHorizontalDatum().GetIdentifierCode(CDataSource::kIssuerERMapper), L"NAD27");
    CS::CCoordSys const expected = CS::CCoordSys::FromDatabase("EPSG", "26717");
    // Equivalence is tested instead of identity, since names and identifiers may differ after the
    // swap. The criterion also ignores the axis order of geographic systems.
    EXPECT_TRUE(proj_is_equivalent_to_with_ctx(CProjContext::Get(), system.GetPJ(), expected.GetPJ(),
                                               PJ_COMP_EQUIVALENT_EXCEPT_AXIS_ORDER_GEOGCRS));
}

TEST_F(LoadedDataSource, GeodeticSystemMadeOnADatumIsTheDatabaseOne)
{
    std::unique_ptr<CS::CHorizontalDatum> const ed50(
        s_dataSource->GetHorizontalDatumNonThrow(CIdentifier(CDataSource::kIssuerGC, L"ED50_datum")));
    ASSERT_TRUE(ed50);
    CS::CGeodeticCoordSys const geodetic(*ed50);
    ASSERT_TRUE(geodetic.IsValid());
    // Only a datum was passed in, so the code 4230 shows that the result was matched to the
    // database's ED50 system instead of staying an anonymous one.
    EXPECT_EQ(geodetic.GetDatabaseIdentifier().GetCode(), L"4230");
    EXPECT_EQ(geodetic.GetProjType(), PJ_TYPE_GEOGRAPHIC_2D_CRS);
}

TEST_F(LoadedDataSource, SystemIdentifiersComeFromTheEntries)
{
    CS::CCoordSys const utm = CS::CCoordSys::FromDatabase("EPSG", "32632");
    auto const identifiers = s_dataSource->FindSystemIdentifiers(utm);
    EXPECT_EQ(CIdentifier::FindCode(identifiers, CDataSource::kIssuerGC), L"WGS84_UTM_zone_32N");
    EXPECT_EQ(CIdentifier::FindCode(identifiers, CDataSource::kIssuerERMapper), L"NUTM32");
    // World Mercator is a valid database system without an entry here, so the list must be empty.
    // Being known to PROJ is not enough to get identifiers.
    CS::CCoordSys const mercator = CS::CCoordSys::FromDatabase("EPSG", "3395");
    EXPECT_TRUE(s_dataSource->FindSystemIdentifiers(mercator).empty());
}

TEST(CDataSourceReader, RefusesDocumentTypesAndEntities)
{
    // The first text declares an external entity that points to a local file; the second uses an
    // entity that was never declared. Both must end in an exception, not in an entry whose code
    // was expanded or left blank.
    std::string const withDTD = "<?xml version=\"1.0\"?>\n<!DOCTYPE KozavirDataSource [<!ENTITY x SYSTEM "
                                "\"file:///etc/passwd\">]>\n<KozavirDataSource><Datum code=\"&x;\"/></KozavirDataSource>";
    EXPECT_THROW(CDataSourceReader::ReadText(withDTD, "dtd.xml"), CKozavirError);
    std::string const undeclared = "<KozavirDataSource><Datum code=\"&x;\" authority=\"EPSG\" datum=\"1\"/>"
                                   "</KozavirDataSource>";
    EXPECT_THROW(CDataSourceReader::ReadText(undeclared, "entity.xml"), CKozavirError);
}

TEST(CDataSourceReader, RefusesBrokenOrForeignFiles)
{
    // Four different failures share one exception type: a wrong root element, a tag cut off in the
    // middle, a system with a code but no definition, and a text with nothing in it.
    EXPECT_THROW(CDataSourceReader::ReadText("<OtherRoot/>", "other.xml"), CKozavirError);
    EXPECT_THROW(CDataSourceReader::ReadText("<KozavirDataSource><CoordinateSystem", "cut.xml"), CKozavirError);
    EXPECT_THROW(CDataSourceReader::ReadText("<KozavirDataSource><CoordinateSystem code=\"x\"/></KozavirDataSource>",
                                             "undefined.xml"),
                 CKozavirError);
    EXPECT_THROW(CDataSourceReader::ReadText("", "empty.xml"), CKozavirError);
}

// A FIFO would make the read wait for a writer and /dev/zero would be read until memory runs out:
// each is tried first in a child with bounded time and memory, then the message is looked at here.
TEST(CDataSourceReader, ReadsOnlyRegularFilesOfBoundedSize)
{
    Faults::Folder folder;
    ASSERT_TRUE(folder.IsValid());
    std::string const fifo = folder.File("halvoren.xml");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::string const zero = folder.File("customsystems.xml");
    // The link leads to a character device, so the check has to judge the target and not the link
    // itself.
    ASSERT_EQ(::symlink("/dev/zero", zero.c_str()), 0);
    std::string const huge = folder.File("huge.xml");
    int const descriptor = ::open(huge.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(descriptor, 0);
    // Extends the file to 67108865 bytes, one more than the limit of 67108864, without writing any
    // data. This tests the exact boundary and costs almost no disk space.
    ASSERT_EQ(::ftruncate(descriptor, off_t{64} * 1024 * 1024 + 1), 0);
    ::close(descriptor);
    struct Case
    {
        std::string path;
        std::string says;
    } const cases[] = {
        {fifo, fifo + " is not a regular file"},
        {zero, zero + " is not a regular file"},
        {folder.Path(), folder.Path() + " is not a regular file"},
        {huge, huge + " is larger than 67108864 bytes"},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.path);
        std::wstring const path = CText::FromUtf8(c.path);
        // The first function prepares the child and the second does the read, with 20 seconds
        // allowed. The limit of 256 << 20 bytes is 256 MiB. It is skipped under AddressSanitizer,
        // which reserves far more address space than that for itself.
        int const code = Faults::InChild([] { return Faults::kAddressSanitizer || Faults::LimitMemoryTo(std::size_t{256} << 20); },
                                         [&] {
                                             try
                                             {
                                                 CDataSourceReader::ReadFile(path);
                                             }
                                             catch (CKozavirError const&)
                                             {
                                                 return 0;
                                             }
                                             return 1;
                                         },
                                         20);
        // Must be fatal: if the child did not refuse the file, the same read below could block or
        // exhaust the test process.
        ASSERT_EQ(code, 0) << "read (1), or ended by the memory limit or the time limit (-1)";
        try
        {
            // The child hands back only a number, so the read is repeated here to see the message
            // text.
            CDataSourceReader::ReadFile(path);
        }
        catch (CKozavirError const& error)
        {
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
        }
    }
    // As the custom file of a pair, the FIFO fails the load and leaves the data source unloaded.
    CDataSource dataSource;
    int const code = Faults::InChild([] { return true; },
                                     [&] {
                                         try
                                         {
                                             dataSource.Load(BaseFile(), CText::FromUtf8(fifo));
                                         }
                                         catch (CKozavirError const&)
                                         {
                                             // The load changes the child's copy of the data
                                             // source, not the one in this process, so the state
                                             // is examined here and sent back as the exit code.
                                             return dataSource.IsLoaded() ? 2 : 0;
                                         }
                                         return 1;
                                     },
                                     20);
    EXPECT_EQ(code, 0) << "loaded (1), loaded after the failure (2), or ended by the time limit (-1)";
}

TEST(CDataSource, MissingBaseThrowsAndKeepsWhatWasLoaded)
{
    QTemporaryDir folder;
    CDataSource dataSource;
    EXPECT_THROW(dataSource.Load((folder.path() + "/none.xml").toStdWString(), L""), CKozavirError);
    EXPECT_FALSE(dataSource.IsLoaded());
    dataSource.Load(BaseFile(), L"");
    std::string const broken = WriteTemporary(folder, "broken.xml", "<KozavirDataSource>");
    // The base file is good and only the custom file is broken, with its root element left open.
    // The failed load must leave the earlier state whole: still loaded, and with the custom path
    // still empty instead of pointing to broken.xml.
    EXPECT_THROW(dataSource.Load(BaseFile(), std::wstring(broken.begin(), broken.end())), CKozavirError);
    EXPECT_TRUE(dataSource.IsLoaded());
    EXPECT_TRUE(dataSource.GetCustomPath().empty());
}

TEST(CDataSource, CustomSystemsSurviveASaveAndReload)
{
    QTemporaryDir folder;
    std::wstring const custom = (folder.path() + "/customsystems.xml").toStdWString();
    {
        CDataSource dataSource;
        dataSource.Load(BaseFile(), custom);
        CSystemEntry entry;
        entry.code = L"My_Local_Grid";
        // Holds the five characters that XML treats specially, so the name survives only if saving
        // escapes them and reading restores them.
        entry.name = L"Local grid <\"&'>";
        entry.wkt = std::wstring(L"") + L"PROJCRS[\"Local\",BASEGEOGCRS[\"WGS 84\",DATUM[\"World Geodetic System "
                    L"1984\",ELLIPSOID[\"WGS 84\",6378137,298.257223563]]],CONVERSION[\"TM\",METHOD[\"Transverse "
                    L"Mercator\",ID[\"EPSG\",9807]],PARAMETER[\"Latitude of natural origin\",0],PARAMETER[\"Longitude "
                    L"of natural origin\",13],PARAMETER[\"Scale factor at natural origin\",1],PARAMETER[\"False "
                    L"easting\",0],PARAMETER[\"False northing\",0]],CS[Cartesian,2],AXIS[\"easting\",east,LENGTHUNIT["
                    L"\"metre\",1]],AXIS[\"northing\",north,LENGTHUNIT[\"metre\",1]]]";
        dataSource.AddCustomSystem(entry);
        // The block ends right after saving and destroys this data source, so the file is all that
        // carries the entry over to the second one.
        dataSource.SaveCustom();
    }
    CDataSource reloaded;
    reloaded.Load(BaseFile(), custom);
    CSystemEntry const* const entry = reloaded.FindSystem(CIdentifier(CDataSource::kIssuerGC, L"My_Local_Grid"));
    ASSERT_NE(entry, nullptr);
    // The flag was not set on the entry above; after the reload it must mark the system as coming
    // from the custom file.
    EXPECT_TRUE(entry->custom);
    EXPECT_EQ(entry->name, L"Local grid <\"&'>");
    std::unique_ptr<CS::CCoordSys> const system(
        reloaded.GetCoordSysNonThrow(CIdentifier(CDataSource::kIssuerGC, L"My_Local_Grid")));
    ASSERT_TRUE(system);
    // The system takes its name from the WKT, "Local", and not from the entry's display name.
    EXPECT_EQ(system->GetName(), L"Local");
}
