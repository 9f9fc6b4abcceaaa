// The geometry edits of a georeference against where the editor's pixels actually go: after each
// edit, every corner pixel of the new image must lie on the same world position as the old pixel
// the editor moved there.
#include "Common/Code/Photoshop/CDocumentGeometry.h"
#include "Core/Geo/CExceptionGeoreferenceInvalid.h"
#include "Core/Geo/CGeoreferenceInfo.h"
#include "Core/Geo/CMathTransformUtils.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace
{

using Common::CVertex;
using Common::Photoshop::CDocumentGeometry;
using ORV::Core::Geo::CControlPoint;
using ORV::Core::Geo::CControlPoints;
using ORV::Core::Geo::CGeoreferenceInfo;
using RezIvur::BMathTransform;

using Affine = std::array<double, 6>; // a, b, c, d, e, f

// Both tolerances are in pixels, because the checks map world positions back to the page before
// comparing. They thus mean the same for world coordinates near 4000000 as for those near 2000.
constexpr double kPixelTolerance = 1e-9;
// Refitting control points goes through a least-squares solve.
constexpr double kRefitTolerance = 1e-6;

Affine const kNorthUp{2.0, 0.0, 500000.0, 0.0, -2.0, 4000000.0};
Affine const kRotated{1.8, 0.6, 1000.0, 0.5, -1.7, 2000.0};

CGeoreferenceInfo Standard(Affine const& t)
{
    std::unique_ptr<BMathTransform> const transform(
        BMathTransform::CreateAffine(t[0], t[1], t[2], t[3], t[4], t[5]));
    CGeoreferenceInfo info;
    info.SetMathTransform(*transform);
    return info;
}

// The same georeference kept by control points spread over the image (one of them unused).
CGeoreferenceInfo Points(Affine const& t, CDocumentGeometry const& geometry)
{
    // The world positions are computed from the plain transform, so the points agree with it
    // exactly and a fit through them must give it back up to rounding.
    CGeoreferenceInfo const standard = Standard(t);
    CControlPoints points;
    double const w = geometry.width;
    double const h = geometry.height;
    for (auto const& [x, y] :
         {std::pair{0.0, 0.0}, {w, 0.0}, {0.0, h}, {w * 0.3, h * 0.8}, {w * 0.75, h * 0.25}})
        points.emplace_back(CVertex<double>(x, y), standard.Page2World(CVertex<double>(x, y)), "", true);
    // Its world position is far from where the transform puts (1, 1), so a fit that wrongly
    // included it would be visibly off. It is also the sixth and last point, which later tests
    // rely on for their count and for back().
    points.emplace_back(CVertex<double>(1, 1), CVertex<double>(0, 0), "unused", false);
    CGeoreferenceInfo info;
    info.SetControlPoints(points, RezIvur::kAffineTransform);
    return info;
}

// A whole pixel by its index, from 0 to width - 1 or height - 1, as opposed to the continuous page
// coordinates in CVertex, which run up to the width and height.
struct Pixel
{
    int x;
    int y;
};

// Where the editor moves the old pixel (x, y) of a w × h image.
using Permutation = std::function<Pixel(Pixel, int w, int h)>;

// In a 101 by 57 image this takes (0, 0) to (56, 0) and (100, 56) to (0, 100); the turned image is
// 57 wide and 101 high.
Permutation const kEditorRotate90 = [](Pixel p, int, int h) { return Pixel{h - 1 - p.y, p.x}; };
Permutation const kEditorRotate270 = [](Pixel p, int w, int) { return Pixel{p.y, w - 1 - p.x}; };
Permutation const kEditorRotate180 = [](Pixel p, int w, int h) { return Pixel{w - 1 - p.x, h - 1 - p.y}; };
Permutation const kEditorFlipHorizontal = [](Pixel p, int w, int) { return Pixel{w - 1 - p.x, p.y}; };
Permutation const kEditorFlipVertical = [](Pixel p, int, int h) { return Pixel{p.x, h - 1 - p.y}; };

// Pixel 0 covers 0 to 1, so its centre is 0.5. Mirroring in a width of 101 gives 101 - 0.5 =
// 100.5, the centre of pixel 100, so the index rule w - 1 - x and the continuous rule w - x agree
// at centres.
CVertex<double> Centre(Pixel p)
{
    return CVertex<double>(p.x + 0.5, p.y + 0.5);
}

// Each corner pixel of the old image, moved as the editor moves it, keeps its world position.
void ExpectCornersFollow(CGeoreferenceInfo const& before, CGeoreferenceInfo const& after,
                         CDocumentGeometry const& geometry, Permutation const& move, double tolerance,
                         std::string const& what)
{
    int const w = geometry.width;
    int const h = geometry.height;
    for (Pixel const old : {Pixel{0, 0}, Pixel{w - 1, 0}, Pixel{0, h - 1}, Pixel{w - 1, h - 1}})
    {
        Pixel const moved = move(old, w, h);
        // From the new page to the world through the edited georeference, then back to the old
        // page through the original one; a correct edit ends at the centre of the old pixel.
        CVertex<double> const back = before.World2Page(after.Page2World(Centre(moved)));
        EXPECT_NEAR(old.x + 0.5, back.GetX(), tolerance) << what << " old pixel " << old.x << "," << old.y;
        EXPECT_NEAR(old.y + 0.5, back.GetY(), tolerance) << what << " old pixel " << old.x << "," << old.y;
    }
}

// Two georeferences map the pixels of a geometry to the same world positions.
void ExpectSameTransform(CGeoreferenceInfo const& expected, CGeoreferenceInfo const& actual,
                         CDocumentGeometry const& geometry, std::string const& what)
{
    // Three points that are not on one line determine an affine transform, so agreement at these
    // three means agreement over the whole image.
    for (auto const& [x, y] :
         {std::pair{0.0, 0.0}, {1.0 * geometry.width, 0.0}, {0.0, 1.0 * geometry.height}})
    {
        CVertex<double> const back = expected.World2Page(actual.Page2World(CVertex<double>(x, y)));
        EXPECT_NEAR(x, back.GetX(), kRefitTolerance) << what;
        EXPECT_NEAR(y, back.GetY(), kRefitTolerance) << what;
    }
}

struct Setting
{
    char const* name;
    Affine transform;
    CDocumentGeometry geometry;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to show the parameter by
// name in its output.
void PrintTo(Setting const& setting, std::ostream* out)
{
    *out << setting.name;
}

// Runs each edit on every pairing of transform and image size listed at the instantiation below.
// The helpers read the current parameter, so they work only inside a running test.
class GeoreferenceGeometryTest : public ::testing::TestWithParam<Setting>
{
protected:
    CDocumentGeometry const& Geometry() const { return GetParam().geometry; }
    // A quarter turn exchanges the sides: 101 by 57 becomes 57 by 101.
    CDocumentGeometry Turned() const { return CDocumentGeometry(Geometry().height, Geometry().width, 72); }
    std::string What(char const* edit) const { return std::string(GetParam().name) + ": " + edit; }
};

TEST_P(GeoreferenceGeometryTest, RotationsFollowTheEditorsQuarterAndHalfTurns)
{
    struct Case
    {
        double editorAngle;
        Permutation move;
        // Chooses the geometry after the edit: swapped sides for a quarter turn, the same ones for
        // a half turn.
        bool quarter;
    };
    Case const cases[] = {
        {90, kEditorRotate90, true}, {-90, kEditorRotate270, true}, {180, kEditorRotate180, false}};
    for (Case const& c : cases)
    {
        CGeoreferenceInfo const before = Standard(GetParam().transform);
        CGeoreferenceInfo after = before;
        // The edit tracking turns the georeference the other way round from the editor's angle.
        after.Rotate(-c.editorAngle, Geometry(), c.quarter ? Turned() : Geometry());
        ExpectCornersFollow(before, after, Geometry(), c.move, kPixelTolerance,
                            What("rotate ") + std::to_string(c.editorAngle));
    }
}

TEST_P(GeoreferenceGeometryTest, FlipsMirrorExactlyInStandardAndGCPMode)
{
    struct Case
    {
        int orientation;
        Permutation move;
    };
    Case const cases[] = {{CGeoreferenceInfo::kFlipHorizontal, kEditorFlipHorizontal},
                          {CGeoreferenceInfo::kFlipVertical, kEditorFlipVertical}};
    for (Case const& c : cases)
    {
        CGeoreferenceInfo const before = Standard(GetParam().transform);
        CGeoreferenceInfo standard = before;
        standard.Flip(c.orientation, Geometry());
        ExpectCornersFollow(before, standard, Geometry(), c.move, kPixelTolerance, What("flip"));

        CGeoreferenceInfo points = Points(GetParam().transform, Geometry());
        points.Flip(c.orientation, Geometry());
        // A flip must not turn the georeference into a Standard one: it stays in points mode and
        // keeps all six points, the unused one included.
        EXPECT_EQ(Common::Geo::eGeoreferenceMaintenanceModePoints, points.GetMaintenanceMode());
        EXPECT_EQ(6, points.GetControlPointsCount());
        // The flipped standard georeference has just been checked against the editor's pixels, so
        // it can serve as the reference for the refitted one.
        ExpectSameTransform(standard, points, Geometry(), What("flip of control points"));
    }
}

TEST_P(GeoreferenceGeometryTest, TranslationMakesAnOldPixelTheNewOrigin)
{
    CGeoreferenceInfo const before = Standard(GetParam().transform);
    CGeoreferenceInfo standard = before;
    // The arguments are the old page position that becomes the new origin, so old pixel (10, 5)
    // becomes (0, 0). Old corner (0, 0) lands at (-10, -5), outside the new image, but the
    // transform still applies there.
    standard.Translate(10, 5);
    ExpectCornersFollow(
        before, standard, Geometry(),
        [](Pixel p, int, int) {
            return Pixel{p.x - 10, p.y - 5};
        },
        kPixelTolerance, What("translate"));

    CGeoreferenceInfo points = Points(GetParam().transform, Geometry());
    points.Translate(10, 5);
    ExpectSameTransform(standard, points, Geometry(), What("translate of control points"));
}

TEST_P(GeoreferenceGeometryTest, ResizeScalesAboutTheOrigin)
{
    CGeoreferenceInfo const before = Standard(GetParam().transform);
    CGeoreferenceInfo after = before;
    // The arguments are scale factors of the page: new (200, 100) must lie where old (100, 50)
    // was. The origin stays fixed with no half-pixel shift, because the coordinates are continuous
    // and not pixel indices.
    after.Resize(2, 2);
    for (auto const& [newX, newY] : {std::pair{200.0, 100.0}, {0.0, 0.0}, {2.0 * Geometry().width, 1.0}})
    {
        CVertex<double> const old = before.World2Page(after.Page2World(CVertex<double>(newX, newY)));
        EXPECT_NEAR(newX / 2, old.GetX(), kPixelTolerance) << What("resize");
        EXPECT_NEAR(newY / 2, old.GetY(), kPixelTolerance) << What("resize");
    }

    // Outside Standard mode the edit tracking switches first; the georeference stays as it is.
    CGeoreferenceInfo points = Points(GetParam().transform, Geometry());
    // Resize and Rotate leave a georeference kept by control points untouched and do not throw,
    // unlike Flip and Translate, which move the points and refit.
    CGeoreferenceInfo const unchanged = points;
    points.Resize(2, 2);
    points.Rotate(90, Geometry(), Turned());
    EXPECT_EQ(unchanged, points);
}

// The odd sizes have their middle on a half pixel, 50.5 and 28.5, and the even ones on a whole
// number. A centre rounded to whole pixels would pass for 64 by 48 and fail for 101 by 57.
INSTANTIATE_TEST_SUITE_P(
    Transforms, GeoreferenceGeometryTest,
    ::testing::Values(Setting{"north-up 101x57", kNorthUp, CDocumentGeometry(101, 57, 72)},
                      Setting{"north-up 64x48", kNorthUp, CDocumentGeometry(64, 48, 72)},
                      Setting{"rotated 101x57", kRotated, CDocumentGeometry(101, 57, 72)},
                      Setting{"rotated 64x48", kRotated, CDocumentGeometry(64, 48, 72)}));

TEST(GeoreferenceGeometryEdgeTest, AHalfTurnOfAnOddImageKeepsEveryPixelOnItsPlace)
{
    // The middle of a 101-pixel-wide image is 50.5; turning about column 50 would move the
    // georeference by a whole pixel.
    CDocumentGeometry const geometry(101, 57, 72);
    CGeoreferenceInfo const before = Standard(kNorthUp);
    CGeoreferenceInfo after = before;
    after.Rotate(180, geometry, geometry);
    CVertex<double> const old = before.World2Page(after.Page2World(CVertex<double>(0, 0)));
    // A half turn takes x to twice the centre minus x: 2 * 50.5 - 0 = 101, and for y 2 * 28.5 - 0
    // = 57.
    EXPECT_NEAR(101, old.GetX(), kPixelTolerance);
    EXPECT_NEAR(57, old.GetY(), kPixelTolerance);
}

TEST(GeoreferenceGeometryEdgeTest, TheCropsRotationTurnsAboutItsWholePixelCentre)
{
    CDocumentGeometry const geometry(101, 57, 72);
    CGeoreferenceInfo const before = Standard(kNorthUp);
    CGeoreferenceInfo after = before;
    // This overload takes the centre from the caller and must use it as given. With (50, 28) the
    // new origin comes from old (100, 56), one pixel less each way than with the true middle in
    // the test above.
    after.Rotate(180, 50, 28, geometry, geometry);
    CVertex<double> const old = before.World2Page(after.Page2World(CVertex<double>(0, 0)));
    EXPECT_NEAR(100, old.GetX(), kPixelTolerance);
    EXPECT_NEAR(56, old.GetY(), kPixelTolerance);
}

TEST(GeoreferenceGeometryEdgeTest, FlipMovesControlPointsOnTheTransformsGrid)
{
    CDocumentGeometry const geometry(100, 50, 72);
    CGeoreferenceInfo info = Points(kNorthUp, geometry);
    info.Flip(CGeoreferenceInfo::kFlipHorizontal, geometry);
    CControlPoints const points = info.GetControlPoints();
    EXPECT_EQ(100, points.front().GetPagePoint().GetX()) << "x = 0 goes to the width, not to width - 1";
    EXPECT_EQ(0, points.front().GetPagePoint().GetY());
    // The last point started at x = 1, so it goes to 100 - 1 = 99. Unused points move along with
    // the others and stay unused.
    EXPECT_EQ(99, points.back().GetPagePoint().GetX());
    EXPECT_FALSE(points.back().IsUsed());

    // A multi-character literal is an int, the same type as the flip constants, but this one
    // matches neither of them, so Flip has to refuse it.
    EXPECT_THROW(info.Flip('Diag', geometry), Common::CException);
}

TEST(GeoreferenceGeometryEdgeTest, TranslateMovesControlPointsAndNeedsAValidGeoreference)
{
    CDocumentGeometry const geometry(100, 50, 72);
    CGeoreferenceInfo info = Points(kNorthUp, geometry);
    CControlPoints points = info.GetControlPoints();
    // Only the page position changes, to exactly the offset translated below, so the point must
    // end at (0, 0). GetControlPoints was read into a local list, so the change takes effect only
    // once the list is set again.
    points.front().SetPagePoint(CVertex<double>(10, 5));
    info.SetControlPoints(points, RezIvur::kAffineTransform);
    info.Translate(10, 5);
    EXPECT_EQ(CVertex<double>(0, 0), info.GetControlPoints().front().GetPagePoint());

    // Points without a fitted transform cannot be refitted: nothing changes.
    CGeoreferenceInfo unfitted;
    CControlPoints two{CControlPoint(CVertex<double>(1, 1), CVertex<double>(5, 5), "a", true),
                       CControlPoint(CVertex<double>(2, 7), CVertex<double>(6, 9), "b", true)};
    // Two points are too few for an affine fit, which needs three, and kNoTransform asks for no
    // fit at all. The georeference still counts as kept by points.
    unfitted.SetControlPoints(two, RezIvur::kNoTransform);
    EXPECT_EQ(Common::Geo::eGeoreferenceMaintenanceModePoints, unfitted.GetMaintenanceMode());
    EXPECT_THROW(unfitted.Translate(1, 1), ORV::Core::CExceptionGeoreferenceInvalid);
    EXPECT_THROW(unfitted.Flip(CGeoreferenceInfo::kFlipVertical, geometry),
                 ORV::Core::CExceptionGeoreferenceInvalid);
    // Both edits threw, and the page and world positions are still the original ones: a failed
    // edit leaves no half-moved points behind.
    EXPECT_EQ(two, unfitted.GetControlPoints());
}

} // namespace
