/*
 * Round-trip and contract tests for control points, for the validator of typed world coordinates
 * and for the code that copies points into GDAL's GDAL_GCP records. Points pass through RezIvur
 * point pairs and back, singly and as lists, and must return with the same doubles, names and
 * flags. The validator tests cover which texts it takes and who deletes it. The GDAL tests work on
 * C records holding raw string pointers, so each test also has to release the strings that it or
 * the controller allocated.
 */
#include "Common/Code/Photoshop/CDocumentGeometry.h"
#include "Core/Geo/CControlPoint.h"
#include "Core/Geo/CControlPoints.h"
#include "Core/Geo/CGdalGCPPoint.h"
#include "Core/Geo/CWorldPointValidator.h"
#include "Core/Geo/GdalGCPController.h"

#include <cpl_conv.h>

#include <QDoubleValidator>
#include <QObject>
#include <QPointer>

#include <gtest/gtest.h>

#include <cstring>

namespace
{

using Common::CString;
using Common::CVertex;
using Common::Photoshop::CDocumentGeometry;
using ORV::Core::Geo::CControlPoint;
using ORV::Core::Geo::CControlPoints;
using ORV::Core::Geo::CGdalGCPPoint;
using ORV::Core::Geo::CWorldPointValidator;
using ORV::Core::Geo::GdalGCPController;

// The defaults put the point at world (0, 0), unnamed and used, so a test spells out only the
// values it checks.
CControlPoint Point(double column, double row, double x = 0, double y = 0, char const* name = "",
                    bool used = true)
{
    return CControlPoint(CVertex<double>(column, row), CVertex<double>(x, y), name, used);
}

TEST(ControlPointTest, ADefaultPointRoundTripsThroughAPair)
{
    CControlPoint const original;
    CControlPoint const back(original.ToBPointPair());
    EXPECT_EQ(original, back);
    EXPECT_FALSE(back.IsUsed());
    EXPECT_TRUE(back.GetName().isEmpty());
    EXPECT_EQ(0.0, original.ToBPointPair().GetZ());
}

TEST(ControlPointTest, PagePointsSurviveAsPairsExactly)
{
    // A clicked or imported point keeps its sub-pixel position; cutting it to whole pixels would
    // bias every fitted transform by up to a pixel.
    struct Case
    {
        double column;
        double row;
    };
    // 10.7 and -3.2 have no exact binary form, so a detour through float would change them and the
    // exact comparisons below would fail.
    Case const cases[] = {{10.7, -3.2}, {10.5, -10.5}, {-0.25, 1e6 + 0.125}};
    for (Case const& c : cases)
    {
        CControlPoint const point = Point(c.column, c.row, 512345.25, -4123456.5, "Bridge \xC3\xA9", false);
        RezIvur::BPointPair const pair = point.ToBPointPair();
        EXPECT_EQ(c.column, pair.GetPixelColumn());
        EXPECT_EQ(c.row, pair.GetPixelRow());
        CControlPoint const back(pair);
        EXPECT_EQ(c.column, back.GetPagePoint().GetX());
        EXPECT_EQ(c.row, back.GetPagePoint().GetY());
        EXPECT_EQ(point.GetWorldPoint(), back.GetWorldPoint());
        // Point equality ignores the name and the used flag, so both need a check of their own.
        EXPECT_EQ(point.GetName(), back.GetName());
        EXPECT_FALSE(back.IsUsed());
    }
}

TEST(ControlPointTest, EqualityLooksAtPositionsOnly)
{
    EXPECT_EQ(Point(1, 2, 3, 4, "a", true), Point(1, 2, 3, 4, "b", false));
    EXPECT_NE(Point(1, 2, 3, 4), Point(1, 2, 3, 5));
    EXPECT_TRUE(Point(1, 2, 3, 4).EqualByPageCoordinates(Point(1, 2, 7, 8)));
    EXPECT_FALSE(Point(1, 2, 3, 4).EqualByPageCoordinates(Point(1, 2.5, 3, 4)));
}

TEST(ControlPointsTest, ListsKeepTheirOrderAndCountUsedPoints)
{
    CControlPoints const points{Point(0, 0, 1, 1, "a"), Point(5, 5, 2, 2, "b", false),
                                Point(9, 1, 3, 3, "c")};
    EXPECT_EQ(2, points.GetUsedPointsCount());

    // The list starts with a point of its own; a size of 3 after the call shows that the old
    // content is replaced, where appending would give 4.
    CControlPoints back{Point(99, 99)};
    back.FromBPointPairVector(points.ToBPointPairVector());
    ASSERT_EQ(3u, back.size());
    EXPECT_EQ(points, back);
    EXPECT_EQ(CString("c"), back.back().GetName());
}

TEST(ControlPointsTest, CornerPointsOfAnImage)
{
    CDocumentGeometry const geometry(100, 50, 72);
    struct Case
    {
        CControlPoints points;
        bool corners;
        char const* what;
    };
    // In a 100 by 50 image the corners are the pixels with column 0 or 99 and row 0 or 49. Column
    // 100 is therefore already outside, and a repeated corner spoils a list even when each of its
    // points is a corner.
    Case const cases[] = {
        {{Point(0, 0), Point(99, 0), Point(99, 49)}, true, "three corners"},
        {{Point(99, 49), Point(0, 49), Point(0, 0), Point(99, 0)}, true, "four corners in any order"},
        {{Point(0, 0), Point(0, 0), Point(99, 0)}, false, "a doubled corner"},
        {{Point(100, 0)}, false, "beyond the last column"},
        {{Point(0, 0), Point(99, 0), Point(99, 49), Point(0, 49), Point(0, 0)}, false, "more than four"},
        {{}, false, "empty"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.corners, c.points.AreCornerPoints(geometry)) << c.what;
}

TEST(WorldPointValidatorTest, NumbersFirstThenThePattern)
{
    // The pattern named for latitude takes the suffixes E and W and refuses N; the one named for
    // longitude, used at the end of this test, takes N.
    CWorldPointValidator const validator(QRegularExpression(CWorldPointValidator::kDmsPatternLatitude()),
                                         nullptr);
    struct Case
    {
        char const* text;
        QValidator::State state;
    };
    // Plain numbers pass without matching the pattern. A text that could still grow into a match,
    // such as 45d30 or a lone minus sign, is Intermediate so that the user can go on typing; x can
    // begin neither form and is Invalid.
    Case const cases[] = {
        {"12.5", QValidator::Acceptable},
        {"-1.5e3", QValidator::Acceptable},
        {"45d30m15sE", QValidator::Acceptable},
        {"-120d5'7.25sW", QValidator::Acceptable},
        {"3D07M59.5SW", QValidator::Acceptable},
        {"45d30m15sN", QValidator::Invalid},
        {"45d30", QValidator::Intermediate},
        {"-", QValidator::Intermediate},
        {"x", QValidator::Invalid},
    };
    for (Case const& c : cases)
    {
        // validate takes its text and cursor position by non-const reference, so both must be
        // variables.
        QString text = c.text;
        int position = static_cast<int>(text.size());
        EXPECT_EQ(c.state, validator.validate(text, position)) << c.text;
    }

    CWorldPointValidator const northSouth(QRegularExpression(CWorldPointValidator::kDmsPatternLongitude()),
                                          nullptr);
    QString text = "45d30m15sN";
    int position = 0;
    EXPECT_EQ(QValidator::Acceptable, northSouth.validate(text, position));
}

// The validator is owned by its parent, and its number validator by it: whichever of the two ends
// first, nothing of the validator outlives it.
TEST(WorldPointValidatorTest, ItGoesWithItsParent)
{
    for (bool const parentFirst : {true, false})
    {
        auto* const parent = new QObject;
        // A QPointer turns null when its object is destroyed, which lets the test look at the
        // validator after either order of deletion.
        QPointer<CWorldPointValidator> validator = new CWorldPointValidator(QRegularExpression("x"), parent);
        EXPECT_EQ(validator->parent(), parent) << parentFirst;
        // findChild searches only the object's descendants, so a hit proves that the number
        // validator will be deleted along with the validator.
        QPointer<QDoubleValidator> const number = validator->findChild<QDoubleValidator*>();
        ASSERT_FALSE(number.isNull()) << "the number validator is not the validator's child";
        QString text = "7";
        int position = 1;
        EXPECT_EQ(QValidator::Acceptable, validator->validate(text, position));

        if (parentFirst)
            delete parent;
        else
            delete validator.data();
        EXPECT_TRUE(validator.isNull()) << parentFirst;
        EXPECT_TRUE(number.isNull()) << parentFirst;
        // A QObject leaves its parent's child list when it is destroyed, so deleting the parent
        // now does not delete the validator a second time.
        if (!parentFirst)
            delete parent;
        delete validator.data(); // only a validator its parent failed to end
    }
}

// Builds a record whose strings come from CPLStrdup, GDAL's own allocator. The caller owns them
// and must pass the record to DeallocateStrings, unless both are null.
GDAL_GCP Record(char const* id, char const* info, double pixel, double line, double x, double y, double z)
{
    GDAL_GCP record{};
    record.pszId = id ? CPLStrdup(id) : nullptr;
    record.pszInfo = info ? CPLStrdup(info) : nullptr;
    record.dfGCPPixel = pixel;
    record.dfGCPLine = line;
    record.dfGCPX = x;
    record.dfGCPY = y;
    record.dfGCPZ = z;
    return record;
}

TEST(GdalGCPControllerTest, AssignCopiesStringsAndPositionsButNotZ)
{
    GdalGCPController controller;
    GDAL_GCP const empty = Record(nullptr, nullptr, 1, 2, 3, 4, 5);
    // The target begins with strings and a Z of 9, so the assignment has to replace the former and
    // leave the latter alone.
    GDAL_GCP target = Record("old", "old info", 0, 0, 0, 0, 9);
    controller.Assign(target, empty);
    EXPECT_EQ(nullptr, target.pszId);
    EXPECT_EQ(nullptr, target.pszInfo);
    EXPECT_EQ(9, target.dfGCPZ);
    // Z is 9 in one record and 5 in the other, yet they compare equal: Compare leaves Z out just
    // as Assign does.
    EXPECT_TRUE(controller.Compare(target, empty));

    GDAL_GCP source = Record("GCP 1", "bridge", 10.5, 20.25, 500000, 4000000, 7);
    controller.Assign(target, source);
    ASSERT_NE(nullptr, target.pszId);
    EXPECT_STREQ("GCP 1", target.pszId);
    // Two separate allocations are what allow both records to be deallocated at the end without
    // freeing one string twice.
    EXPECT_NE(source.pszId, target.pszId) << "a copy of its own";
    EXPECT_STREQ("bridge", target.pszInfo);
    EXPECT_TRUE(controller.Compare(target, source));
    // Compare has no tolerance: a billionth of a line is enough to make the records differ.
    target.dfGCPLine += 1e-9;
    EXPECT_FALSE(controller.Compare(target, source));

    GdalGCPController::DeallocateStrings(target);
    GdalGCPController::DeallocateStrings(source);
}

TEST(GdalGCPControllerTest, AConstructedCopyIsDestroyedWithItsStrings)
{
    GdalGCPController controller;
    GDAL_GCP source = Record("id", "info", 1, 2, 3, 4, 5);
    GDAL_GCP* const copy = controller.Construct(source);
    EXPECT_STREQ("id", copy->pszId);
    // Construct does not carry Z over either; the new record has 0 although the source has 5.
    EXPECT_EQ(0, copy->dfGCPZ);
    controller.Destroy(copy);
    // Destroy accepts null and does nothing visible, so callers need no check before it.
    controller.Destroy(nullptr);
    GdalGCPController::DeallocateStrings(source);

    GDAL_GCP const nulls = Record(nullptr, nullptr, 0, 0, 0, 0, 0);
    controller.Destroy(controller.Construct(nulls));
}

TEST(GdalGCPPointTest, AControlPointIntoARecord)
{
    GDAL_GCP record = Record("old", nullptr, 0, 0, 0, 0, 0);
    // The point works on this very record: assigning to the point below changes the record's pszId
    // from old to NW.
    CGdalGCPPoint point(record);
    EXPECT_EQ(CString("old"), point.GetName());
    // A null pszInfo reads as an empty description.
    EXPECT_TRUE(point.GetDescription().isEmpty());

    point = Point(10.7, -3.2, 1.5, 2.5, "NW");
    EXPECT_STREQ("NW", record.pszId);
    EXPECT_EQ(CVertex<double>(10.7, -3.2), point.GetPagePoint());
    EXPECT_EQ(CVertex<double>(1.5, 2.5), point.GetWorldPoint());
    // The strings belong to the record, not to the point wrapped around it, so the test frees them
    // itself.
    GdalGCPController::DeallocateStrings(record);
}

} // namespace
