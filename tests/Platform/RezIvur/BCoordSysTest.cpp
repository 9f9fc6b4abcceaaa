/*
 * Checks the coordinate-system repository and the systems it hands out: look-ups by issuer and
 * code, round trips through WKT, keyword triples, MapInfo clauses and files, and conversion of
 * points. Most tests share one repository, loaded once for the suite together with a temporary
 * folder, and destroyed before that folder is removed. The last test stands outside the suite
 * because it needs a repository with no data source. Across the tests, unknown or unreadable input
 * yields null, while missing files, invalid systems and a missing data source throw.
 */
#include "Platform/RezIvur/BCoordSys.h"
#include "Platform/RezIvur/BCoordSysException.h"
#include "Platform/RezIvur/BCoordSysRepository.h"
#include "Platform/RezIvur/BCoordSysRepositoryException.h"
#include "Platform/RezIvur/BCoordTransform.h"
#include "Platform/RezIvur/BDataManager.h"
#include "Platform/RezIvur/BException.h"
#include "Platform/RezIvur/BFileAccessException.h"
#include "Platform/RezIvur/BFileNotFoundException.h"
#include "Platform/RezIvur/BKozavirException.h"

#include "Platform/Kozavir/CGeodeticCoordSys.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

using namespace RezIvur;

namespace
{
// A fresh folder for custom files and coordinate-system files, removed afterwards.
class TemporaryFolder
{
public:
    // If the folder cannot be made the path stays empty, which the destructor takes as nothing to
    // remove.
    TemporaryFolder()
    {
        // This has to be a writable array, because mkdtemp replaces the X characters in place with
        // the name it picked.
        char pattern[] = "/tmp/orvella-coordsys-XXXXXX";
        char* const made = mkdtemp(pattern);
        if (made)
            m_path = made;
    }
    ~TemporaryFolder()
    {
        // The overload taking an error code reports failure without throwing, which matters inside
        // a destructor.
        std::error_code error;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, error);
    }
    // Joins the names and creates nothing, so it also serves for paths that are meant to be
    // missing.
    std::string File(char const* name) const { return m_path + "/" + name; }
    std::string Write(char const* name, std::string const& text) const
    {
        std::string const path = File(name);
        // The unnamed stream is destroyed at the end of this statement, so the text is flushed and
        // the file closed before the path is returned. Binary mode keeps the line ends as given.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

private:
    std::string m_path;
};

class Repository : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The folder must exist before Load, which is given a path inside it. The custom file
        // itself is not created here.
        s_folder = new TemporaryFolder();
        BCoordSysRepository::Instance()->Load(BDataManager::GetDefaultBaseDataSourceFile(),
                                              BString(s_folder->File("customsystems.xml")));
    }
    static void TearDownTestSuite()
    {
        // The repository goes first, as it was given a path in the folder. Destroying it also
        // keeps its loaded state from reaching tests outside this suite.
        BCoordSysRepository::DestroyInstance();
        delete s_folder;
        s_folder = nullptr;
    }

    // Owns the result of the look-up; an unknown issuer or code gives an empty pointer.
    static BSharedPtr<BCoordSys> Get(wchar_t const* issuer, wchar_t const* code)
    {
        return BSharedPtr<BCoordSys>(BCoordSysRepository::Instance()->GetCoordSys(BIdentifier(issuer, code)));
    }
    static BSharedPtr<BCoordSys> Epsg(wchar_t const* code) { return Get(L"EPSG", code); }

    // Static because googletest makes a new fixture object for each test, while the folder has to
    // last for the whole suite.
    static TemporaryFolder* s_folder;
};

TemporaryFolder* Repository::s_folder = nullptr;
} // namespace

TEST_F(Repository, UTM32NorthIsProjectedInMetresWithItsEnvelope)
{
    BSharedPtr<BCoordSys> const utm = Epsg(L"32632");
    ASSERT_TRUE(utm);
    EXPECT_TRUE(utm->IsValid());
    EXPECT_EQ(utm->GetType(), BCoordSys::kProjectedCoordSys);
    EXPECT_EQ(utm->GetName(), BString(L"WGS 84 / UTM zone 32N"));
    BSharedPtr<BUnit> const units = utm->GetUnits();
    ASSERT_TRUE(units);
    EXPECT_EQ(units->GetAbbreviation(), BString(L"m"));
    EXPECT_EQ(units->GetUnitsPerBaseUnit(), 1.0);
    // In a projected system the factor comes from the linear unit, so a latitude of 45 still gives
    // exactly 1.
    EXPECT_EQ(utm->GetToMeterFactor(45.0), 1.0);
    BRect const envelope = utm->GetGeodeticExtents();
    // Zone 32 begins at 6 * (32 - 1) - 180 = 6 degrees east and is 6 degrees wide. The northern
    // half runs from the equator to 84 degrees.
    EXPECT_DOUBLE_EQ(envelope.GetMinX(), 6.0);
    EXPECT_DOUBLE_EQ(envelope.GetMaxX(), 12.0);
    EXPECT_DOUBLE_EQ(envelope.GetMinY(), 0.0);
    EXPECT_DOUBLE_EQ(envelope.GetMaxY(), 84.0);
}

TEST_F(Repository, WKTRoundTripGivesAnEquivalentSystem)
{
    BSharedPtr<BCoordSys> const utm = Epsg(L"32632");
    for (BCoordSys::EWKTFormat format : {BCoordSys::kWKT1GDAL, BCoordSys::kWKT2, BCoordSys::kWKT1ESRI})
    {
        BString const wkt = utm->ToWKT(format);
        ASSERT_FALSE(wkt.IsEmpty());
        // Each format must bring back both an equivalent system and its EPSG code, so the identity
        // has to survive the text and not just the geometry.
        BSharedPtr<BCoordSys> const back(BCoordSysRepository::Instance()->ReadCoordSysFromWKTString(wkt));
        ASSERT_TRUE(back) << wkt.Utf8();
        EXPECT_TRUE(back->IsNearlyEqual(*utm)) << format;
        EXPECT_EQ(back->GetIdentifier(L"EPSG").GetCode(), BString(L"32632")) << format;
    }
    // Without an argument ToWKT writes the older WKT 1 form, whose keyword is PROJCS; WKT 2 uses
    // PROJCRS.
    EXPECT_TRUE(utm->ToWKT().StartsWith(L"PROJCS["));
}

TEST_F(Repository, WGS84IsGeodeticInDegrees)
{
    BSharedPtr<BCoordSys> const wgs84 = Epsg(L"4326");
    ASSERT_TRUE(wgs84);
    EXPECT_EQ(wgs84->GetType(), BCoordSys::kGeodeticCoordSys);
    EXPECT_EQ(wgs84->GetUnits()->GetAbbreviation(), BString(L"deg"));
    // Metres per degree of latitude: 110574 m at the equator, 111694 m at the poles.
    EXPECT_NEAR(wgs84->GetToMeterFactor(0.0), 110574.3, 0.5);
    // The ellipsoid is flattened, so its meridian curves less at the poles and a degree there is
    // about 1120 m longer than at the equator.
    EXPECT_NEAR(wgs84->GetToMeterFactor(90.0), 111693.9, 0.5);
    // A geodetic system has no base system, and asking for one throws instead of returning null.
    EXPECT_THROW(wgs84->GetBaseCoordSys(), BCoordSysException);
    BRect const world = wgs84->GetGeodeticExtents();
    // The rectangle takes its limits as minimum x, maximum x, minimum y, maximum y, with longitude
    // as x.
    EXPECT_EQ(world, BRect(-180.0, 180.0, -90.0, 90.0));
}

// Only a horizontal system can hold a raster; the kind named is the system's own, not that of its
// horizontal part.
TEST_F(Repository, HorizontalSystemsAreToldFromGeocentricVerticalAndCompoundOnes)
{
    // The TOWGS84 clause wraps the projected system in a datum shift. The wrapper must not hide
    // the kind, so this one still counts as horizontal and projected.
    static char const kBoundProjected[] =
        "PROJCS[\"Gauss-Kruger 3\",GEOGCS[\"DHDN\",DATUM[\"Deutsches_Hauptdreiecksnetz\",SPHEROID[\"Bessel 1841\","
        "6377397.155,299.1528128],TOWGS84[598.1,73.7,418.2,0.202,0.045,-2.455,6.7]],PRIMEM[\"Greenwich\",0],"
        "UNIT[\"degree\",0.0174532925199433]],PROJECTION[\"Transverse_Mercator\"],PARAMETER[\"latitude_of_origin\",0],"
        "PARAMETER[\"central_meridian\",9],PARAMETER[\"scale_factor\",1],PARAMETER[\"false_easting\",3500000],"
        "PARAMETER[\"false_northing\",0],UNIT[\"metre\",1]]";
    struct Case
    {
        char const* name;
        BSharedPtr<BCoordSys> system;
        bool horizontal;
        char const* kind;
    } const cases[] = {
        {"geographic EPSG:4326", Epsg(L"4326"), true, "geographic"},
        {"projected EPSG:32632", Epsg(L"32632"), true, "projected"},
        {"bound projected (TOWGS84)",
         BSharedPtr<BCoordSys>(BCoordSysRepository::Instance()->ReadCoordSysFromWKTString(BString(kBoundProjected))), true,
         "projected"},
        {"geocentric EPSG:4978", Epsg(L"4978"), false, "geocentric"},
        {"vertical EPSG:5773", Epsg(L"5773"), false, "vertical"},
        {"compound EPSG:5972 over a projected system", Epsg(L"5972"), false, "compound"},
        {"invalid", BSharedPtr<BCoordSys>(new BCoordSys()), false, "of an unknown kind"},
    };
    // The compound case has a projected part and must still be called compound and not horizontal.
    // The default-built system has to answer both questions without throwing.
    for (Case const& c : cases)
    {
        ASSERT_TRUE(c.system) << c.name;
        EXPECT_EQ(c.system->IsHorizontal(), c.horizontal) << c.name;
        EXPECT_EQ(std::string(c.system->GetKindName().Utf8()), c.kind) << c.name;
    }
}

TEST_F(Repository, EqualityTables)
{
    struct Case
    {
        BSharedPtr<BCoordSys> a;
        BSharedPtr<BCoordSys> b;
        // The result expected from operator==.
        bool exact;
        // The result expected from IsNearlyEqual, which is the looser test: two systems may be
        // near without being exact.
        bool near;
    };
    BSharedPtr<BCoordSys> const utm32 = Epsg(L"32632");
    BSharedPtr<BCoordSys> const viaWKT(BCoordSysRepository::Instance()->ReadCoordSysFromWKTString(utm32->ToWKT(BCoordSys::kWKT2)));
    BSharedPtr<BCoordSys> const viaGC = Get(L"GC", L"WGS84_UTM_zone_32N");
    // CRS84 has the datum of EPSG:4326 but puts longitude first, so the pair is near and not
    // exact. It is the one case here where the two comparisons differ.
    BSharedPtr<BCoordSys> const crs84 = BSharedPtr<BCoordSys>(new BCoordSys(Kozavir::CS::CCoordSys::FromText("OGC:CRS84")));
    Case const cases[] = {
        {utm32, utm32, true, true},
        {utm32, viaWKT, true, true},
        {utm32, viaGC, true, true},
        {utm32, Epsg(L"32633"), false, false},
        {utm32, Epsg(L"32732"), false, false},
        {Epsg(L"4326"), crs84, false, true},
        {Epsg(L"4326"), Epsg(L"4267"), false, false},
        {Epsg(L"26917"), Epsg(L"32617"), false, false},
    };
    // The cases have no names, so the index is printed to tell which pair failed. The pairs that
    // must differ change the zone, the hemisphere or the datum; 26917 and 32617 are both zone 17N,
    // on NAD83 and WGS 84.
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        ASSERT_TRUE(cases[i].a && cases[i].b) << i;
        EXPECT_EQ(*cases[i].a == *cases[i].b, cases[i].exact) << "case " << i;
        EXPECT_EQ(cases[i].a->IsNearlyEqual(*cases[i].b), cases[i].near) << "case " << i;
    }
}

TEST_F(Repository, IdentifiersUnderEachIssuer)
{
    struct Case
    {
        wchar_t const* epsg;
        wchar_t const* gc;
        wchar_t const* erMapper;
    };
    // The last row has no name under the other two issuers, which is written as empty strings. An
    // ERMapper code names the projection without its datum: 26917 is NUTM17, with nothing about
    // NAD83.
    Case const cases[] = {
        {L"4326", L"WGS84_coordinate_system", L"GEODETIC"},
        {L"32632", L"WGS84_UTM_zone_32N", L"NUTM32"},
        {L"32756", L"WGS84_UTM_zone_56S", L"SUTM56"},
        {L"26917", L"NAD83_UTM_zone_17N", L"NUTM17"},
        {L"27700", L"OSGB36_British_National_Grid", L"BNG"},
        {L"28355", L"GDA94_MGA_zone_55", L"MGA55"},
        {L"2154", L"RGF93_Lambert_93", L"LAMB93"},
        {L"3395", L"", L""},
    };
    for (auto const& c : cases)
    {
        BSharedPtr<BCoordSys> const system = Epsg(c.epsg);
        ASSERT_TRUE(system) << BString(c.epsg).Utf8();
        EXPECT_EQ(system->GetIdentifier(L"EPSG"), BIdentifier(L"EPSG", c.epsg));
        // For a system without a GC name this expects an identifier that keeps its issuer and has
        // an empty code.
        EXPECT_EQ(system->GetIdentifier(L"GC"), BIdentifier(L"GC", c.gc)) << BString(c.epsg).Utf8();
        BIdentifier erMapper;
        // This form returns whether a code exists. The expected value looks at the first
        // character, which is the terminator, and so zero, for an empty string. The output must
        // then hold an empty code, as the next check shows.
        EXPECT_EQ(system->GetIdentifier(L"ERMapper", erMapper), *c.erMapper != 0);
        EXPECT_EQ(erMapper.GetCode(), BString(c.erMapper)) << BString(c.epsg).Utf8();
    }
}

TEST_F(Repository, GCAndERMapperLookUpsGiveTheirSystemsBack)
{
    BSharedPtr<BCoordSys> const latLong = Get(L"GC", L"WGS84_coordinate_system");
    ASSERT_TRUE(latLong);
    EXPECT_EQ(*latLong, *Epsg(L"4326"));
    EXPECT_EQ(latLong->GetIdentifier(L"GC").GetCode(), BString(L"WGS84_coordinate_system"));
    // The code SUTM33 says nothing of a datum, and the look-up must settle on WGS 84, which makes
    // it EPSG:32733.
    BSharedPtr<BCoordSys> const utm = Get(L"ERMapper", L"SUTM33");
    ASSERT_TRUE(utm);
    EXPECT_EQ(*utm, *Epsg(L"32733"));
    // An unknown code under a known issuer and an unknown issuer both give null while the
    // repository is loaded; neither throws.
    EXPECT_FALSE(Get(L"GC", L"No_such_system"));
    EXPECT_FALSE(Get(L"ERMapper", L"NOSUCHPROJ"));
    EXPECT_FALSE(Get(L"EPSG", L"999999"));
    EXPECT_FALSE(Get(L"Unknown", L"4326"));
}

TEST_F(Repository, PlainTextTripleRoundTrips)
{
    struct Case
    {
        wchar_t const* system;
        wchar_t const* datum;
        wchar_t const* units;
        wchar_t const* epsg;
    };
    // The projection keyword alone does not fix the system. GEODETIC stands here with NAD27 and
    // with WGS84 and leads to 4267 and 4326, so the datum has to be read with it.
    Case const cases[] = {
        {L"NUTM32", L"WGS84", L"METERS", L"32632"},
        {L"NUTM17", L"NAD83", L"METERS", L"26917"},
        {L"NUTM31", L"ED50", L"METERS", L"23031"},
        {L"GEODETIC", L"NAD27", L"DEGREES", L"4267"},
        {L"GEODETIC", L"WGS84", L"DEGREES", L"4326"},
        {L"MGA55", L"GDA94", L"METERS", L"28355"},
        {L"BNG", L"OSGB36", L"METERS", L"27700"},
    };
    for (auto const& c : cases)
    {
        BSharedPtr<BCoordSys> const read(
            BCoordSysRepository::Instance()->ReadCoordSysFromPlainTextStrings(c.system, c.datum, c.units));
        ASSERT_TRUE(read) << BString(c.system).Utf8() << " " << BString(c.datum).Utf8();
        EXPECT_TRUE(read->IsNearlyEqual(*Epsg(c.epsg))) << BString(c.epsg).Utf8();
        EXPECT_EQ(read->GetIdentifier(L"EPSG").GetCode(), BString(c.epsg));
        BString system, datum, units;
        // Writing must give back the very keywords that were read, so the triple survives repeated
        // reading and writing.
        ASSERT_TRUE(BCoordSysRepository::Instance()->WriteCoordSysToPlainTextStrings(*read, system, datum, units));
        EXPECT_EQ(system, BString(c.system));
        EXPECT_EQ(datum, BString(c.datum));
        EXPECT_EQ(units, BString(c.units));
        BSharedPtr<BCoordSys> const again(
            BCoordSysRepository::Instance()->ReadCoordSysFromPlainTextStrings(system, datum, units));
        ASSERT_TRUE(again);
        // Reading the same triple twice must agree under the strict comparison, though the EPSG
        // system above needs only to be nearly equal.
        EXPECT_EQ(*again, *read);
    }
}

TEST_F(Repository, PlainTextTripleInFeetAndUnknownKeywords)
{
    // EPSG:26917 is in metres; the units keyword has to replace that unit and keep the projection
    // and datum.
    BSharedPtr<BCoordSys> const feet(
        BCoordSysRepository::Instance()->ReadCoordSysFromPlainTextStrings(L"NUTM17", L"NAD83", L"U.S. SURVEY FOOT"));
    ASSERT_TRUE(feet);
    EXPECT_EQ(feet->GetUnits()->GetAbbreviation(), BString(L"us-ft"));
    // A US survey foot is 1200 / 3937 m, which is 0.3048006096 to ten places.
    EXPECT_NEAR(feet->GetToMeterFactor(0.0), 0.3048006096, 1e-9);
    auto* const repository = BCoordSysRepository::Instance();
    // Each of the next three calls spoils one keyword and keeps the other two valid, so each null
    // can be traced to that keyword. The last one shows that RAW does not name a system either.
    EXPECT_EQ(repository->ReadCoordSysFromPlainTextStrings(L"NOPROJ", L"WGS84", L"METERS"), nullptr);
    EXPECT_EQ(repository->ReadCoordSysFromPlainTextStrings(L"NUTM32", L"NODATUM", L"METERS"), nullptr);
    EXPECT_EQ(repository->ReadCoordSysFromPlainTextStrings(L"NUTM32", L"WGS84", L"FURLONGS"), nullptr);
    EXPECT_EQ(repository->ReadCoordSysFromPlainTextStrings(L"RAW", L"RAW", L"METERS"), nullptr);
}

TEST_F(Repository, MapInfoClauseRoundTrips)
{
    for (wchar_t const* code : {L"32632", L"4326", L"27700", L"26917", L"2154"})
    {
        BSharedPtr<BCoordSys> const system = Epsg(code);
        BString const clause = BCoordSysRepository::Instance()->WriteCoordSysToMIFString(*system);
        // The clause is two lines, the projection and then the units, with no line end after the
        // second; a caller that writes more after it has to add its own.
        ASSERT_TRUE(clause.StartsWith(L"CoordSys Earth Projection ")) << clause.Utf8();
        EXPECT_NE(clause.find(L"\nUnits \""), std::wstring::npos) << clause.Utf8();
        EXPECT_FALSE(clause.EndsWith(L"\n"));
        BSharedPtr<BCoordSys> const back(BCoordSysRepository::Instance()->ReadCoordSysFromMIFString(clause));
        ASSERT_TRUE(back) << clause.Utf8();
        EXPECT_TRUE(back->IsNearlyEqual(*system)) << clause.Utf8() << "\n" << back->ToWKT().Utf8();
        // The clause must also be recognised directly as belonging to the system it was written
        // from.
        EXPECT_TRUE(BCoordSysRepository::Instance()->IsMIFClauseOf(clause, *system)) << clause.Utf8();
        // A clause names nothing; the system read back is named after the EPSG system it is.
        EXPECT_EQ(back->GetName(), system->GetName()) << clause.Utf8();
        EXPECT_EQ(back->GetIdentifier(L"GC").GetCode().ToUtf8(), system->GetIdentifier(L"GC").GetCode().ToUtf8())
            << clause.Utf8();
        // The clause holds no area of use that this test asks for, yet the extents must match
        // exactly, as the name and the GC identifier do.
        EXPECT_EQ(back->GetGeodeticExtents(), system->GetGeodeticExtents()) << clause.Utf8();
    }
}

TEST_F(Repository, TABFileClauseIsRecognised)
{
    BString const clause = BCoordSysRepository::Instance()->WriteCoordSysToMIFString(*Epsg(L"32632"));
    // The clause sits at the end of an ordinary table header, so the reader has to find it among
    // other lines, one of which also contains brackets and numbers.
    std::string const tab = "!table\n!version 300\n!charset WindowsLatin1\n\nDefinition Table\n  File \"a.tif\"\n"
                            "  Type \"RASTER\"\n  (500000.00000000000, 5000000.00000000000) (0, 0) Label \"NW\"\n" +
                            clause.ToUtf8();
    BSharedPtr<BCoordSys> const read(
        BCoordSysRepository::Instance()->ReadCoordSysFromFile(BString(s_folder->Write("image.tab", tab))));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->IsNearlyEqual(*Epsg(L"32632")));
    // The same text under another extension must still be read, so recognition cannot depend on
    // the name ending in .tab.
    BSharedPtr<BCoordSys> const otherName(
        BCoordSysRepository::Instance()->ReadCoordSysFromFile(BString(s_folder->Write("image.dat", tab))));
    ASSERT_TRUE(otherName);
    EXPECT_TRUE(otherName->IsNearlyEqual(*Epsg(L"32632")));
    // A table without a clause is readable but describes no system, so the answer is null and not
    // an exception.
    BSharedPtr<BCoordSys> const none(BCoordSysRepository::Instance()->ReadCoordSysFromFile(
        BString(s_folder->Write("plain.tab", "!table\nDefinition Table\n"))));
    EXPECT_FALSE(none);
}

TEST_F(Repository, CoordinateSystemFilesByExtension)
{
    BSharedPtr<BCoordSys> const osgb = Epsg(L"27700");
    auto* const repository = BCoordSysRepository::Instance();
    BString const wktPath(s_folder->File("system.wkt"));
    repository->WriteCoordSysToWKTFile(*osgb, wktPath);
    BSharedPtr<BCoordSys> const fromWKT(repository->ReadCoordSysFromFile(wktPath));
    ASSERT_TRUE(fromWKT);
    EXPECT_TRUE(fromWKT->IsNearlyEqual(*osgb));

    // The .prj file holds the ESRI form of WKT, and the EPSG code still has to be found from it.
    BSharedPtr<BCoordSys> const fromPRJ(
        repository->ReadCoordSysFromFile(BString(s_folder->Write("system.prj", osgb->ToWKT(BCoordSys::kWKT1ESRI).ToUtf8()))));
    ASSERT_TRUE(fromPRJ);
    EXPECT_EQ(fromPRJ->GetType(), BCoordSys::kProjectedCoordSys);
    EXPECT_EQ(fromPRJ->GetIdentifier(L"EPSG").GetCode(), BString(L"27700"));

    // A file that exists but makes no sense gives null, while a missing one throws, so callers can
    // tell the two apart.
    EXPECT_FALSE(BSharedPtr<BCoordSys>(repository->ReadCoordSysFromFile(BString(s_folder->Write("junk.wkt", "not a system")))));
    EXPECT_THROW(repository->ReadCoordSysFromFile(BString(s_folder->File("missing.prj"))), BFileNotFoundException);
}

TEST_F(Repository, WritingASystemFileReplacesItWholeOrNotAtAll)
{
    auto* const repository = BCoordSysRepository::Instance();
    std::string const path = s_folder->File("export.wkt");
    repository->WriteCoordSysToFile(*Epsg(L"4326"), BString(path));
    BSharedPtr<BCoordSys> const written(repository->ReadCoordSysFromFile(BString(path)));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->GetIdentifier(L"EPSG").GetCode(), BString(L"4326"));

    // An overwrite replaces the whole file with the new system.
    repository->WriteCoordSysToFile(*Epsg(L"27700"), BString(path));
    BSharedPtr<BCoordSys> const replaced(repository->ReadCoordSysFromFile(BString(path)));
    ASSERT_TRUE(replaced);
    EXPECT_TRUE(replaced->IsNearlyEqual(*Epsg(L"27700")));

    // A system that cannot be written, or a target that refuses the write, leaves the file as it was.
    std::ifstream before(path, std::ios::binary);
    // The extra brackets around the first iterator keep the line from being parsed as a function
    // declaration. The bytes are kept to compare with the file after the failed writes.
    std::string const kept((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
    EXPECT_THROW(repository->WriteCoordSysToFile(BCoordSys(), BString(path)), BException);
    // On POSIX systems, replacing a file by renaming needs rights on the folder, not on the file.
    // The read-only mode must therefore be respected for its own sake, even if the new text is
    // prepared in another file.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    EXPECT_THROW(repository->WriteCoordSysToFile(*Epsg(L"4326"), BString(path)), BFileAccessException);
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // The folder does not exist, so the write must fail and not create it. Write permission on the
    // first file is restored beforehand, which keeps this failure separate from the one above.
    EXPECT_THROW(repository->WriteCoordSysToFile(*Epsg(L"4326"), BString(s_folder->File("no folder/x.wkt"))), BFileAccessException);
    std::ifstream after(path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), kept);
    // No temporary file stays beside it.
    int files = 0;
    // Counts names that contain export.wkt anywhere, so a leftover such as export.wkt.tmp would
    // raise the count to 2.
    for (auto const& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        files += entry.path().filename().string().find("export.wkt") != std::string::npos ? 1 : 0;
    EXPECT_EQ(files, 1);
}

TEST_F(Repository, ConversionToAndFromGeodetic)
{
    BSharedPtr<BCoordSys> const utm = Epsg(L"32632");
    // An easting of 500000 is the false easting, so the point lies on the central meridian, 9
    // degrees east, and a northing of 0 is the equator.
    BPoint const geodetic = utm->ConvertToGeodetic(BPoint(500000.0, 0.0));
    EXPECT_NEAR(geodetic.GetX(), 9.0, 1e-9);
    EXPECT_NEAR(geodetic.GetY(), 0.0, 1e-9);
    BPoint const back = utm->ConvertFromGeodetic(BPoint(9.5, 48.0));
    BPoint const again = utm->ConvertToGeodetic(back);
    EXPECT_NEAR(again.GetX(), 9.5, 1e-9);
    EXPECT_NEAR(again.GetY(), 48.0, 1e-9);
    // The eastings lie 100 km either side of 500000, so the box must straddle 9 degrees. Its lower
    // edge, 5000 km from the equator, is near latitude 45.1.
    BRect const box = utm->ConvertToGeodetic(BRect(400000.0, 600000.0, 5000000.0, 5200000.0));
    EXPECT_LT(box.GetMinX(), 9.0);
    EXPECT_GT(box.GetMaxX(), 9.0);
    EXPECT_NEAR(box.GetMinY(), 45.1, 0.1);
    BSharedPtr<BCoordSys> const base = utm->GetBaseCoordSys();
    EXPECT_EQ(base->GetType(), BCoordSys::kGeodeticCoordSys);
    EXPECT_TRUE(base->IsNearlyEqual(*Epsg(L"4326")));
    // A latitude of 95 is beyond the pole, and the conversion must throw and not return a
    // meaningless point.
    EXPECT_THROW(utm->ConvertFromGeodetic(BPoint(9.0, 95.0)), BKozavirException);
}

TEST_F(Repository, CoordTransformBetweenSystems)
{
    BCoordTransform const transform(*Epsg(L"32632"), *Epsg(L"4326"));
    BPoint const point = transform.ConvertSourceToTarget(BPoint(500000.0, 5000000.0));
    EXPECT_NEAR(point.GetX(), 9.0, 1e-9);
    EXPECT_NEAR(point.GetY(), 45.1, 0.1);
    // The same object works both ways. The tolerance is now in metres, where the one for longitude
    // above is in degrees; 1e-9 degree is about 0.1 mm on the ground.
    BPoint const back = transform.ConvertTargetToSource(point);
    EXPECT_NEAR(back.GetX(), 500000.0, 1e-6);
    EXPECT_NEAR(back.GetY(), 5000000.0, 1e-6);
    // An invalid system is refused when the transform is built, before a point is converted.
    EXPECT_THROW(BCoordTransform(BCoordSys(), *Epsg(L"4326")), BKozavirException);
}

TEST_F(Repository, ERSDatumLookUpAndGeodeticSystemOnIt)
{
    Kozavir::DS::CDataSource& dataSource = BCoordSysRepository::Instance()->GetDSInstance();
    // The look-up returns a raw pointer that the caller owns, and null for an unknown name, as the
    // last check of this test shows.
    std::unique_ptr<Kozavir::CS::CHorizontalDatum> const datum(
        dataSource.GetHorizontalDatumNonThrow(Kozavir::CIdentifier(L"ERMapper", L"GDA94")));
    ASSERT_TRUE(datum);
    Kozavir::CS::CGeodeticCoordSys geodetic;
    // A geodetic system is put together by hand from the datum alone, and that must be enough for
    // the wrapper to count it as valid.
    geodetic.SetHorizontalDatum(*datum);
    BCoordSys const system(geodetic);
    EXPECT_TRUE(system.IsValid());
    EXPECT_EQ(system.GetType(), BCoordSys::kGeodeticCoordSys);
    // The datum must keep its ERMapper name after passing through the geodetic system and the
    // wrapper, so that it can be written out under that name again.
    EXPECT_EQ(system.GetGCCoordSys().GetHorizontalDatum().GetIdentifierCode(L"ERMapper"), L"GDA94");
    EXPECT_EQ(dataSource.GetHorizontalDatumNonThrow(Kozavir::CIdentifier(L"ERMapper", L"NODATUM")), nullptr);
}

// A plain TEST, so the suite's loading does not run for it. It relies on finding a repository that
// is not loaded, which is why the other suite destroys its instance when it ends.
TEST(RepositoryWithoutDataSource, LoadFailsAndLookUpsOutsideEPSGThrow)
{
    BCoordSysRepository* const repository = BCoordSysRepository::Instance();
    EXPECT_FALSE(repository->IsLoaded());
    EXPECT_THROW(repository->Load(L"/nonexistent/halvoren.xml", L""), BCoordSysRepositoryException);
    // A failed load must leave the repository unloaded, so the look-ups below still meet the state
    // without a data source.
    EXPECT_FALSE(repository->IsLoaded());
    EXPECT_THROW(repository->GetCoordSys(BIdentifier(L"GC", L"WGS84_coordinate_system")), BCoordSysRepositoryException);
    EXPECT_THROW(repository->GetDSInstance(), BCoordSysRepositoryException);
    // EPSG look-ups and WKT reading do not need the data source. Unreadable or blank WKT gives
    // null here too, while the GC look-up above throws.
    BSharedPtr<BCoordSys> const epsg(repository->GetCoordSys(BIdentifier(L"EPSG", L"4326")));
    EXPECT_TRUE(epsg);
    EXPECT_EQ(repository->ReadCoordSysFromWKTString(L"GEOGCS[broken"), nullptr);
    EXPECT_EQ(repository->ReadCoordSysFromWKTString(L"   "), nullptr);
    // Leaves no instance behind, so a later test starts with a new repository.
    BCoordSysRepository::DestroyInstance();
}
