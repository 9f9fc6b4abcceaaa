/*
 * Pins down the text side of geodetic input with tables of inputs and expected results: parsing of
 * degrees, minutes and seconds, number checks, the mapping between georeference formats and
 * reference types, file filters and datum shift names. The functions are called directly from
 * plain TEST cases, so no editor, data source or settings are prepared first. Most loops print the
 * row's input on failure, and expectations do not stop a loop, so one run shows all failing rows.
 */
#include "Common/Code/General/CExceptionUnknownEnum.h"
#include "Common/Code/Geo/CDMSScanner.h"
#include "Common/Code/Geo/CGeoBaseCommon.h"
#include "Common/Code/Geo/GeoConstants.h"
#include "Common/Code/Geo/GeoTextChecks.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using Common::Geo::CDMSScanner;
using Common::Geo::CGeoBaseCommon;
using Common::Geo::EGeoreferenceFormat;

// 45 + 0.5 + 0.0041666..., about 45.5041667; the tables below use it for 45 degrees, 30 minutes,
// 15 seconds.
constexpr double kDMS = 45.0 + 30.0 / 60.0 + 15.0 / 3600.0;

// One input with the code DMSParse must return, 0 meaning success, and the number it must write
// through its pointer.
struct DMSCase
{
    char const* text;
    int code;
    double value;
};

TEST(DMSParseTest, GivesTheValueTheUserMeans)
{
    // 45d30m15s is about 45.5041667 and 45D30M15S is its negative, as the final S counts both as
    // seconds marker and as south. In 45d30m15ss the first s marks the seconds and the second
    // negates. East and north leave the sign alone: 12d30mE is 12.5, 12d30mW is -12.5. A minus
    // belongs at the very front: 45d-30m fails on its minutes.
    DMSCase const cases[] = {
        // Plain numbers.
        {"-45.5", 0, -45.5},
        {"45", 0, 45.0},
        {".5", 0, 0.5},
        {"+45", CDMSScanner::eCharacterNotAllowed, 0.0},
        {"45 30", CDMSScanner::eCharacterNotAllowed, 0.0},
        {"", CDMSScanner::eEmptyText, 0.0},
        // Degrees, minutes, seconds and their markers.
        {"45d30m15s", 0, kDMS},
        {"45D30M15S", 0, -kDMS}, // a final capital S is south
        {"45d30'15s", 0, kDMS},
        {"45d30'15''", 0, kDMS},
        {"45d30'15\"", 0, kDMS},
        {"45d30'", 0, 45.5},
        {"45d30", 0, 45.5}, // a number after the last marker is the next component
        {"45d30m15", 0, kDMS},
        // The sign: a leading minus or a south or west letter negates the whole value.
        {"-45d30m", 0, -45.5},
        {"-45d30m15s", 0, -kDMS},
        {"45d30m15S", 0, -kDMS},
        {"45d30m15sS", 0, -kDMS},
        {"45d30m15\"S", 0, -kDMS},
        {"45d30m15''S", 0, -kDMS},
        {"45d30m15ss", 0, -kDMS},
        {"12d30mW", 0, -12.5},
        {"12d30mw", 0, -12.5},
        {"12d30mE", 0, 12.5},
        {"45d30'15''N", 0, kDMS},
        {"45.5N", 0, 45.5},
        {"45.5S", 0, -45.5},
        {"45d30N", 0, 45.5},
        // Malformed text fails with the value 0.
        {"1.2.3", CDMSScanner::eDegreesNotNumber, 0.0},
        {"1.2.3d", CDMSScanner::eDegreesNotNumber, 0.0},
        {"45d1.2.3m", CDMSScanner::eMinutesNotNumber, 0.0},
        {"45d-30m", CDMSScanner::eMinutesNotNumber, 0.0},
        {"45d30m-15s", CDMSScanner::eSecondsNotNumber, 0.0},
        {"--45d", CDMSScanner::eDegreesNotNumber, 0.0},
        {"d", CDMSScanner::eDegreesNotNumber, 0.0},
        {"N45d30m15s", CDMSScanner::eSecondsNotNumber, 0.0},
        {"1d2d", CDMSScanner::eDegreesTwice, 0.0},
        {"1m2m", CDMSScanner::eMinutesTwice, 0.0},
        {"1s2s", CDMSScanner::eSecondsTwice, 0.0},
        {"1d2m3s4d", CDMSScanner::eDegreesTwice, 0.0}, // the 4 would be lost
        {"1d2m3s4", CDMSScanner::eTrailingText, 0.0},
        {"1d2m3s4N", CDMSScanner::eSecondsTwice, 0.0},
        {"45d30m15x", CDMSScanner::eCharacterNotAllowed, 0.0},
    };
    for (DMSCase const& c : cases)
    {
        // No row expects 99, so a parser that left the output untouched on failure would be
        // caught: failing text has to write 0.
        double value = 99.0;
        EXPECT_EQ(c.code, CGeoBaseCommon::DMSParse(c.text, &value)) << c.text;
        // The tolerance allows for rounding, since the parser may add the three parts in another
        // order than the constant does.
        EXPECT_NEAR(c.value, value, 1e-12) << c.text;
    }
}

TEST(DMSParseTest, NumbersAreBoundedAndReadInTheCConventions)
{
    // kMaxNumberLength - 2 zeros followed by 45 make a degrees number of exactly the greatest
    // accepted length. The leading zeros do not change its value, so 30 minutes more gives 45.5.
    std::string longest(CDMSScanner::kMaxNumberLength - 2, '0');
    longest += "45d30m";
    double value = 99.0;
    EXPECT_EQ(0, CGeoBaseCommon::DMSParse(longest.c_str(), &value));
    EXPECT_DOUBLE_EQ(45.5, value);

    // One digit past the limit is refused, and the 45.5 left from the call above has to be
    // replaced by 0.
    std::string const tooLong = std::string(CDMSScanner::kMaxNumberLength + 1, '1') + "d";
    EXPECT_EQ(CDMSScanner::eNumberTooLong, CGeoBaseCommon::DMSParse(tooLong.c_str(), &value));
    EXPECT_EQ(0.0, value);
    // Read as a double, these digits would overflow to infinity; the error must name the length,
    // not the value.
    std::string const huge = std::string(100000, '9') + "d";
    EXPECT_EQ(CDMSScanner::eNumberTooLong, CGeoBaseCommon::DMSParse(huge.c_str(), &value));

    // Null text counts as empty text, and a null output pointer is accepted when the caller wants
    // just the code.
    EXPECT_EQ(CDMSScanner::eEmptyText, CGeoBaseCommon::DMSParse(nullptr, &value));
    EXPECT_EQ(0, CGeoBaseCommon::DMSParse("45d", nullptr));
}

TEST(DMSParseTest, DecimalDegreesFromComponents)
{
    // The flag negates the whole sum: with true, 45, 30, 15 becomes -(45 + 0.5 + 15/3600), not -45
    // + 0.5 + 15/3600.
    EXPECT_DOUBLE_EQ(kDMS, CGeoBaseCommon::DMS2Dec(45.0, 30.0, 15.0, false));
    EXPECT_DOUBLE_EQ(-kDMS, CGeoBaseCommon::DMS2Dec(45.0, 30.0, 15.0, true));
}

TEST(GeoTextChecksTest, PlainNumbersAndAllowedCharacters)
{
    struct Case
    {
        char const* text;
        bool numerical;
    };
    // Blanks around a number are accepted, blanks inside are not. At least one digit is needed, so
    // a lone sign or point fails, and a second point fails wherever it stands.
    Case const cases[] = {{"", false},        {"5", true},    {"-", false},     {".", false},
                          {"  -4.5  ", true}, {"+4", true},   {".25", true},    {".2.5", false},
                          {"4.5.", false},    {"4 5", false}, {"4.5 x", false}, {"12a", false},
                          {"-.5", true},      {"007", true}};
    for (Case const& c : cases)
        EXPECT_EQ(c.numerical, Common::Geo::IsStrNumerical(c.text)) << '"' << c.text << '"';
    // These are the characters of an angle text. Plus and blank are missing, although
    // IsStrNumerical accepts "+4" and "  -4.5  ", so one check cannot stand in for the other;
    // DMSParse likewise refuses "+45" and "45 30".
    for (char c : std::string("0123456789dDmMsSnNwWeE'\"-."))
        EXPECT_TRUE(Common::Geo::IsCharAllowed(c)) << c;
    for (char c : std::string(" +,xX\t/"))
        EXPECT_FALSE(Common::Geo::IsCharAllowed(c)) << c;
    // Tested by itself because a std::string built from a literal ends before the terminator, so
    // the loop above never reaches it.
    EXPECT_FALSE(Common::Geo::IsCharAllowed('\0'));
}

TEST(ReferenceFormatTest, IdsMapBothWays)
{
    struct ToType
    {
        int format;
        int type;
    };
    // Formats -1, 0, 10 and 11 share type 0, so these do not survive a round trip. The pairs 1 and
    // 4, 2 and 3, 5 and 1, 6 and 2, 7 and 7 do, as the second table shows.
    for (ToType const& c : {ToType{-1, 0}, ToType{0, 0}, ToType{1, 4}, ToType{2, 3}, ToType{5, 1},
                            ToType{6, 2}, ToType{7, 7}, ToType{10, 0}, ToType{11, 0}})
        EXPECT_EQ(c.type, CGeoBaseCommon::ToEReferenceType(static_cast<EGeoreferenceFormat>(c.format)))
            << c.format;
    // Gaps in the numbering and the values just outside it throw instead of falling back to type
    // 0.
    for (int format : {-2, 3, 4, 8, 9, 12})
        EXPECT_THROW(CGeoBaseCommon::ToEReferenceType(static_cast<EGeoreferenceFormat>(format)),
                     Common::CExceptionUnknownEnum)
            << format;

    // Indexed by reference type: type 1 gives format 5, type 4 gives format 1. Types without a
    // format of their own give 0.
    int const formats[] = {0, 5, 6, 2, 1, 0, 0, 7, 0, 0, 0};
    for (int type = 0; type <= 10; ++type)
        EXPECT_EQ(formats[type],
                  CGeoBaseCommon::ToEGeoreferenceFormat(static_cast<RezIvur::EReferenceType>(type)))
            << type;
    // The first values on either side of the accepted range 0 to 10.
    for (int type : {-1, 11})
        EXPECT_THROW(CGeoBaseCommon::ToEGeoreferenceFormat(static_cast<RezIvur::EReferenceType>(type)),
                     Common::CExceptionUnknownEnum)
            << type;

    // Support is narrower than convertibility: -1 and 0 convert to a type without throwing but are
    // not supported. Unknown ids such as 3 simply give false here.
    for (int format = -1; format <= 12; ++format)
    {
        bool const supported = format == 1 || format == 2 || format == 5 || format == 6 || format == 7 ||
                               format == 10 || format == 11;
        EXPECT_EQ(supported, CGeoBaseCommon::IsFormatSupported(static_cast<EGeoreferenceFormat>(format)))
            << format;
    }
}

TEST(GeoHelpersTest, FiltersNamesAndAspectRatio)
{
    // The ratio is the cosine of the latitude: at 60 degrees a degree of longitude is half as long
    // as one of latitude. The conversion to radians rounds, hence the tolerance.
    EXPECT_NEAR(0.5, CGeoBaseCommon::GetAspectRatioAtLatitude(60.0), 1e-15);
    EXPECT_DOUBLE_EQ(1.0, CGeoBaseCommon::GetAspectRatioAtLatitude(0.0));
    // Qt file dialogs split filters at the double semicolon, so that separator and the order of
    // the entries are part of the contract.
    EXPECT_EQ(QStringLiteral("WKT definitions (*.wkt);;MAP files (*.map);;ESRI PRJ files (*.prj);;"
                             "MapInfo TAB files (*.tab);;All Files (*.*)"),
              QString(CGeoBaseCommon::GetCoordinateSystemsImportFilter()));
    EXPECT_EQ(QStringLiteral("WKT definitions (*.wkt);;All Files (*.*)"),
              QString(CGeoBaseCommon::GetCoordinateSystemsExportFilter()));
    EXPECT_EQ(QStringLiteral("Geodetic Data Source (*.xml);;All Files (*.*)"),
              QString(CGeoBaseCommon::GetDatasourceFilter()));
    EXPECT_EQ(QStringLiteral("Data Source Files/halvoren.xml"),
              QString(Common::Geo::kDefaultDataSourceName()));
    EXPECT_EQ(QStringLiteral("Data Source Files/customsystems.xml"),
              QString(Common::Geo::kDefaultCustomDataSourceName()));

    using RezIvur::BDatumShiftInfo;
    // Shift names are joined with a plus sign, and a true third argument adds "(rev)". The first
    // argument, "t", does not appear in the result, and an empty list gives an empty string.
    EXPECT_EQ(QString(), QString(CGeoBaseCommon::GetDatumShiftName({})));
    EXPECT_EQ(QStringLiteral("A + B (rev)"),
              QString(CGeoBaseCommon::GetDatumShiftName(
                  {BDatumShiftInfo(L"t", L"A", false), BDatumShiftInfo(L"t", L"B", true)})));
    EXPECT_EQ(QStringLiteral("A (rev)"),
              QString(CGeoBaseCommon::GetDatumShiftName({BDatumShiftInfo(L"t", L"A", true)})));
}
} // namespace
