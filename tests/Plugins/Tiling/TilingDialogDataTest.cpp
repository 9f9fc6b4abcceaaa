// The Tile dialog's record: length conversions between pixels, ground units and percent, the
// remembered destination folder, and the two field validators.

#include "Plugins/Tiling/CTilingDialogData.h"
#include "Plugins/Tiling/CTilingDoubleValidator.h"
#include "Plugins/Tiling/CTilingIntValidator.h"

#include "TiledDocuments.h"

#include <gtest/gtest.h>

namespace
{

using ORV::Tile::CTilingDialogData;
using ORV::Tile::CTilingDoubleValidator;
using ORV::Tile::CTilingIntValidator;
using ORV::Tile::unit;

// Short names keep the conversion table to one row per case. P, G and C stand for units and H and
// V for the axes, so a row reads as to, from, axis, value, expected.
constexpr auto H = CTilingDialogData::eHorizontal;
constexpr auto V = CTilingDialogData::eVertical;
// An axis outside the two named ones. The table expects 0 for each conversion between different
// units on it, and the value unchanged when both units are equal.
constexpr auto kOtherAxis = static_cast<CTilingDialogData::orientation>(2);
constexpr unit P = ORV::Tile::ePixels;
constexpr unit G = ORV::Tile::eGroundUnits;
constexpr unit C = ORV::Tile::ePercent;

// How document 1 is set up before a row is converted. The record reaches its georeference and
// pixel size through the installed lookup, so this choice alone decides whether ground units can
// be converted.
enum class Kind
{
    eGeoreferenced,      // pixel size 30 x 20, with a coordinate system
    eWithoutCoordinates, // pixel size 30 x 20, no coordinate system
    eNotGeoreferenced,
    eNotOpen
};

// One row of the table. The target unit stands before the source unit, as in the arguments of
// UnitsToUnits; both have the same type, so a swapped pair compiles and tests the opposite
// conversion. Example: 50 percent of 101 pixels is 50.5, which rounds to 51 whole pixels, and 51 x
// 30 gives 1530 ground units; without the rounding step it would be 1515.
struct ConversionCase
{
    // Printed when the row fails, since the generated test names carry just the row's index.
    char const* what;
    Kind kind;
    unit to;
    unit from;
    CTilingDialogData::orientation axis;
    float value;
    float expected;
};

// Image 101 x 200 pixels.
ConversionCase const kConversions[] = {
    {"percent to pixels rounds halves away from zero", Kind::eNotGeoreferenced, P, C, H, 50.0f, 51.0f},
    {"pixels to percent is not rounded", Kind::eNotGeoreferenced, C, P, H, 51.0f, 51.0f / 101.0f * 100.0f},
    {"pixels to percent of the height", Kind::eNotGeoreferenced, C, P, V, 25.0f, 12.5f},
    {"percent of the height to pixels", Kind::eNotGeoreferenced, P, C, V, 12.5f, 25.0f},
    {"ground units to whole pixels", Kind::eGeoreferenced, P, G, H, 45.0f, 2.0f},
    {"pixels to ground units", Kind::eGeoreferenced, G, P, H, 2.0f, 60.0f},
    {"pixels to ground units, vertical pixel size", Kind::eGeoreferenced, G, P, V, 3.0f, 60.0f},
    {"percent to ground units passes through whole pixels", Kind::eGeoreferenced, G, C, H, 50.0f,
     51.0f * 30.0f},
    {"ground units to percent passes through whole pixels", Kind::eGeoreferenced, C, G, V, 1990.0f,
     100.0f / 200.0f * 100.0f},
    {"without georeference, pixels to ground units", Kind::eNotGeoreferenced, G, P, H, 2.0f, 0.0f},
    {"without georeference, ground units to pixels", Kind::eNotGeoreferenced, P, G, H, 45.0f, 0.0f},
    {"without georeference, ground units to percent", Kind::eNotGeoreferenced, C, G, H, 45.0f, 0.0f},
    {"a document not open converts no ground units", Kind::eNotOpen, G, P, H, 2.0f, 0.0f},
    {"without coordinate system, pixels to ground units", Kind::eWithoutCoordinates, G, P, H, 2.0f, 60.0f},
    {"without coordinate system, ground units to pixels", Kind::eWithoutCoordinates, P, G, H, 45.0f, 0.0f},
    {"another orientation, percent to pixels", Kind::eGeoreferenced, P, C, kOtherAxis, 50.0f, 0.0f},
    {"another orientation, pixels to percent", Kind::eGeoreferenced, C, P, kOtherAxis, 50.0f, 0.0f},
    {"another orientation, ground units to pixels", Kind::eGeoreferenced, P, G, kOtherAxis, 45.0f, 0.0f},
    {"another orientation, pixels to ground units", Kind::eGeoreferenced, G, P, kOtherAxis, 2.0f, 0.0f},
    {"equal units are given back, whatever the axis", Kind::eNotOpen, C, C, kOtherAxis, 7.5f, 7.5f},
    {"equal units outside the enumeration too", Kind::eNotOpen, static_cast<unit>(7), static_cast<unit>(7), H,
     3.25f, 3.25f},
    {"a pair of units not in the table", Kind::eGeoreferenced, static_cast<unit>(7), P, H, 3.0f, 0.0f},
};

class TilingConversionTest : public ::testing::TestWithParam<ConversionCase>
{
};

TEST_P(TilingConversionTest, UnitsToUnits)
{
    ConversionCase const& c = GetParam();
    // Declared ahead of the record because its constructor installs the lookup, and the record's
    // constructor already asks for the document's path. Destruction runs the other way round, so
    // the lookup outlasts the record.
    TilingTest::TiledDocuments documents;
    switch (c.kind)
    {
    case Kind::eGeoreferenced:
        documents.AddGeoreferenced(1, 30.0, 20.0, true);
        break;
    case Kind::eWithoutCoordinates:
        documents.AddGeoreferenced(1, 30.0, 20.0, false);
        break;
    case Kind::eNotGeoreferenced:
        documents.AddPlain(1);
        break;
    // Nothing is added, so IsDocumentOpen(1) answers false.
    case Kind::eNotOpen:
        break;
    }
    // The odd width puts 50 percent on a half pixel (50.5), which shows the rounding. The height
    // differs from the width, so a mixed-up axis changes the result.
    CTilingDialogData const data(1, 101, 200);
    EXPECT_FLOAT_EQ(data.UnitsToUnits(c.to, c.from, c.axis, c.value), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Table, TilingConversionTest, ::testing::ValuesIn(kConversions));

// The named conversions agree with the table for the document with ground units.
TEST(TilingConversionNamesTest, TheNamedConversionsAreTheTablesEntries)
{
    TilingTest::TiledDocuments documents;
    documents.AddGeoreferenced(1, 30.0, 20.0, true);
    CTilingDialogData const data(1, 101, 200);
    EXPECT_FLOAT_EQ(data.PercentToPixels(H, 50.0f), 51.0f);
    // 51 / 101 x 100 is 50.49505, so the short literal needs a tolerance wider than the few float
    // steps EXPECT_FLOAT_EQ allows.
    EXPECT_NEAR(data.PixelsToPercent(H, 51.0f), 50.495f, 1e-3f);
    EXPECT_FLOAT_EQ(data.GroundUnitsToPixels(H, 45.0f), 2.0f);
    EXPECT_FLOAT_EQ(data.PixelsToGroundUnits(H, 2.0f), 60.0f);
    // Half of the 200 pixel height is 100 pixels, at 20 ground units each; the horizontal pixel
    // size of 30 would give 3000.
    EXPECT_FLOAT_EQ(data.PercentToGroundUnits(V, 50.0f), 100.0f * 20.0f);
    EXPECT_FLOAT_EQ(data.GroundUnitsToPercent(V, 2000.0f), 50.0f);
    EXPECT_TRUE(data.HasGroundUnits());
}

class TilingDestinationTest : public ::testing::Test
{
protected:
    // The schemas are static members and outlive a test. Clearing them on both sides keeps a
    // folder from leaking in from an earlier test or out to a later one.
    void SetUp() override { CTilingDialogData::ResetSchemas(); }
    void TearDown() override { CTilingDialogData::ResetSchemas(); }

    TilingTest::TiledDocuments documents;
};

TEST_F(TilingDestinationTest, TheFirstDocumentsFolderIsProposedAndThenKept)
{
    // The second dot in the file name checks that the folder is cut at the last slash and not at a
    // dot.
    documents.AddPlain(1, "/maps/city/city.v2.tif");
    documents.AddPlain(2, "/elsewhere/other.tif");
    CTilingDialogData const first(1, 10, 10);
    EXPECT_EQ(CTilingDialogData::s_destinationSchema.m_path, QStringLiteral("/maps/city"));
    // The remembered path is no longer empty, so this document's own folder is not proposed.
    CTilingDialogData const second(2, 10, 10);
    EXPECT_EQ(CTilingDialogData::s_destinationSchema.m_path, QStringLiteral("/maps/city"));
}

TEST_F(TilingDestinationTest, NoFolderIsProposedForADocumentNotOpenOrNeverSaved)
{
    // Open but without a path, as a document that was never saved.
    documents.AddPlain(1);
    CTilingDialogData const unsaved(1, 10, 10);
    // No document has the id 9, so the lookup reports it as not open.
    CTilingDialogData const missing(9, 10, 10);
    EXPECT_TRUE(CTilingDialogData::s_destinationSchema.m_path.isEmpty());
    documents.AddPlain(3, "/maps/later.tif");
    // The two records before left the path empty, so the first document that has a folder still
    // gets to propose it.
    CTilingDialogData const saved(3, 10, 10);
    EXPECT_EQ(CTilingDialogData::s_destinationSchema.m_path, QStringLiteral("/maps"));
}

// One validator call: the text, the cursor position handed over with it, and the state expected
// back.
struct Verdict
{
    QString text;
    int position;
    QValidator::State expected;
};

TEST(TilingValidatorTest, WholeNumbersInRange)
{
    CTilingIntValidator const validator(1, 10, nullptr, "numbers");
    EXPECT_EQ(validator.objectName(), QStringLiteral("numbers"));
    for (Verdict const& v : {Verdict{"", 0, QValidator::Acceptable}, Verdict{"5", 1, QValidator::Acceptable},
                             Verdict{"10", 2, QValidator::Acceptable},
                             // Incomplete or out of range for the base validator: refused outright.
                             Verdict{"0", 1, QValidator::Invalid}, Verdict{"11", 2, QValidator::Invalid},
                             Verdict{"-", 1, QValidator::Invalid}, Verdict{"x", 1, QValidator::Invalid},
                             Verdict{"2.5", 3, QValidator::Invalid}})
    {
        // validate takes the text and the position by non-const reference and may change them,
        // while the rows are const, so each call works on copies.
        QString text = v.text;
        int position = v.position;
        EXPECT_EQ(validator.validate(text, position), v.expected) << v.text.toStdString();
    }
}

TEST(TilingValidatorTest, DecimalsInStandardNotationAndTheCLocale)
{
    // Six decimals is the limit: "12.123456" passes and "12.1234567" does not. "1e1" is 10 and
    // lies in the range, but exponents are refused, and so is the comma as decimal separator.
    CTilingDoubleValidator const percent(0.0, 100.0, 6, nullptr, "percent");
    for (Verdict const& v :
         {Verdict{"", 0, QValidator::Acceptable}, Verdict{"50.5", 4, QValidator::Acceptable},
          Verdict{"0", 1, QValidator::Acceptable}, Verdict{"100", 3, QValidator::Acceptable},
          Verdict{"12.123456", 9, QValidator::Acceptable}, Verdict{"12.1234567", 10, QValidator::Invalid},
          Verdict{"100.5", 5, QValidator::Invalid}, Verdict{"1e1", 3, QValidator::Invalid},
          Verdict{"50,5", 4, QValidator::Invalid}, Verdict{"-1", 2, QValidator::Invalid}})
    {
        QString text = v.text;
        int position = v.position;
        EXPECT_EQ(percent.validate(text, position), v.expected) << v.text.toStdString();
    }
    // One pixel's ground length as the bottom: a shorter length is refused, an empty field is not.
    CTilingDoubleValidator const ground(30.0, 3000.0, 6, nullptr, "ground");
    // Qt's own validator calls a number below the bottom Intermediate, as more typing might mend
    // it. Here the answer is Invalid.
    QString shorter = QStringLiteral("29.5");
    int position = 4;
    EXPECT_EQ(ground.validate(shorter, position), QValidator::Invalid);
    QString empty;
    position = 0;
    EXPECT_EQ(ground.validate(empty, position), QValidator::Acceptable);
}

// The bare constructors keep the base ranges and the same verdict rules.
TEST(TilingValidatorTest, DefaultRangesFollowTheSameRules)
{
    CTilingIntValidator const whole(nullptr, nullptr);
    CTilingDoubleValidator const decimal(nullptr, nullptr);
    QString text;
    int position = 0;
    EXPECT_EQ(whole.validate(text, position), QValidator::Acceptable);
    EXPECT_EQ(decimal.validate(text, position), QValidator::Acceptable);
    QString number = QStringLiteral("42");
    position = 2;
    EXPECT_EQ(whole.validate(number, position), QValidator::Acceptable);
    // 4e2 is a plain 400 to Qt's default scientific notation, so the refusal shows that the bare
    // constructor sets standard notation too.
    QString exponent = QStringLiteral("4e2");
    position = 3;
    EXPECT_EQ(decimal.validate(exponent, position), QValidator::Invalid);
}

} // namespace
