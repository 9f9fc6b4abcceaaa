// The image canvas's arithmetic: fitting, pushing back inside the document, zooming, resizing,
// widening into the view's room, scroll ranges, pan steps, recentring and the overview frame.
#include "Plugins/GCP/CCanvasGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

namespace
{

using ORV::GCP::CCanvasGeometry;

// Builds the text that ExpectRect attaches to a failed comparison. The edges come in the order
// top, left, bottom, right, the same order as the FloatRect initialisers in the case tables, so a
// printed result can be held against its row.
std::string Text(FloatRect const& r)
{
    std::ostringstream out;
    out << "{top " << r.top << ", left " << r.left << ", bottom " << r.bottom << ", right " << r.right << "}";
    return out.str();
}

// Compares edge by edge with expectations that don't stop the test, so one run reports each wrong
// edge. The whole actual rectangle goes with every failure, because a shifted rectangle and a
// resized one can't be told apart from a single edge.
void ExpectRect(FloatRect const& expected, FloatRect const& actual)
{
    EXPECT_DOUBLE_EQ(expected.top, actual.top) << Text(actual);
    EXPECT_DOUBLE_EQ(expected.left, actual.left) << Text(actual);
    EXPECT_DOUBLE_EQ(expected.bottom, actual.bottom) << Text(actual);
    EXPECT_DOUBLE_EQ(expected.right, actual.right) << Text(actual);
}

// A QRect made from two corner points includes both corners, so its width is right - left + 1:
// Region(100, 100, 299, 199) is 200 x 100. The arguments run left, top, right, bottom, whereas a
// FloatRect starts with top.
QRect Region(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// A main view on a document of the size, showing origin onwards at sx = sy = scale.
CCanvasGeometry::SView View(int width, int height, QSize canvas, double scale, QPoint origin = QPoint(0, 0))
{
    CCanvasGeometry::SView view;
    // The document's edges are its last row and column, not one past them: 1000 x 500 gives bottom
    // 499 and right 999.
    view.document = FloatRect{0, 0, height - 1.0, width - 1.0};
    // The room starts out exactly as large as the canvas, so nothing can be widened until a test
    // puts a larger viewRect in its place.
    view.viewRect = QRect(0, 0, canvas.width(), canvas.height());
    // Scales are document pixels per canvas pixel, so a larger value means zoomed further out:
    // 1024 columns on a 512-pixel canvas are scale 2.
    view.scaleX = view.scaleY = scale;
    view.origin = origin;
    view.canvas = canvas;
    return view;
}

// Sizes count both edge pixels. The wider target is 200 x 100 in a 100 x 100 source, so it is
// halved to 100 x 50, giving right 99 and bottom 49. The target can also grow: 20 x 10 in 40 x 40
// doubles to 40 x 20, measured from its own corner (20, 10), hence right 59 and bottom 29.
TEST(CanvasGeometryTest, ScaleRectFitsTheTargetIntoTheSourceKeepingItsCornerAndProportions)
{
    struct Case
    {
        char const* what;
        FloatRect source;
        FloatRect target;
        FloatRect expected;
    };
    Case const cases[] = {
        {"wider target", {0, 0, 99, 99}, {0, 0, 99, 199}, {0, 0, 49, 99}},
        {"taller target", {0, 0, 99, 99}, {0, 0, 199, 49}, {0, 0, 99, 24}},
        {"same size", {0, 0, 99, 99}, {0, 0, 99, 99}, {0, 0, 99, 99}},
        {"corner kept", {0, 0, 39, 39}, {10, 20, 19, 39}, {10, 20, 29, 59}},
        {"a line stays one high", {0, 0, 0, 0}, {0, 0, 0, 99}, {0, 0, 0, 0}},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.what);
        // ScaleRect rewrites its second argument in place, so the test works on a copy of the
        // constant case.
        FloatRect target = c.target;
        CCanvasGeometry::ScaleRect(c.source, target);
        ExpectRect(c.expected, target);
    }
}

// A rectangle over an edge is moved, not cropped: rows 90 to 110 pass the last row 99 by 11 and
// become 79 to 99, still 21 rows. It is cut to the document's own extent when it is longer than
// the document along that axis, as with rows -10 to 150.
TEST(CanvasGeometryTest, EnforceImageBoundsPushesBackAtEachEdge)
{
    FloatRect const document{0, 0, 99, 199};
    struct Case
    {
        char const* what;
        FloatRect r;
        FloatRect expected;
    };
    Case const cases[] = {
        {"inside", {10, 10, 20, 50}, {10, 10, 20, 50}},
        {"past the bottom", {90, 10, 110, 50}, {79, 10, 99, 50}},
        {"above the top", {-5, 10, 20, 50}, {0, 10, 25, 50}},
        {"past the right", {10, 180, 20, 210}, {10, 169, 20, 199}},
        {"before the left", {10, -10, 20, 30}, {10, 0, 20, 40}},
        {"taller than the document", {-10, 0, 150, 10}, {0, 0, 99, 10}},
        {"wider than the document", {0, -50, 10, 300}, {0, 0, 10, 199}},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.what);
        FloatRect r = c.r;
        CCanvasGeometry::EnforceImageBounds(document, r);
        ExpectRect(c.expected, r);
    }
}

// The tighter axis decides the scale. A 1000 x 100 document in 400 x 300 is limited by width, 400
// / 1000, and becomes 40 high; a 500 x 1000 one is limited by height, 300 / 1000, and becomes 150
// wide. The null result lets a caller tell that there is no room yet.
TEST(CanvasGeometryTest, PreserveAspectRatioFitsTheDocumentIntoTheRoomAndIsNullWithoutRoom)
{
    EXPECT_TRUE(CCanvasGeometry::PreserveAspectRatio(QRect(), FloatRect{0, 0, 767, 1023}).isNull());
    EXPECT_EQ(QRect(0, 0, 400, 300), CCanvasGeometry::PreserveAspectRatio(QRect(0, 0, 400, 300), {0, 0, 767, 1023}));
    EXPECT_EQ(QRect(0, 0, 400, 40), CCanvasGeometry::PreserveAspectRatio(QRect(0, 0, 400, 300), {0, 0, 99, 999}));
    EXPECT_EQ(QRect(0, 0, 150, 300), CCanvasGeometry::PreserveAspectRatio(QRect(0, 0, 400, 300), {0, 0, 999, 499}));
}

TEST(CanvasGeometryTest, ConversionsBetweenCanvasDocumentAndFractions)
{
    // A canvas position is multiplied by the scale, cut to whole pixels and added to the origin.
    // Here 99.9 * 2.5 = 249.75 gives 249 and 99 * 2.5 = 247.5 gives 247, so the result is
    // truncated, not rounded.
    CCanvasGeometry::SView const view = View(1000, 500, QSize(200, 100), 2.5, QPoint(100, 40));
    EXPECT_EQ(QPoint(100 + 2, 40 + 5), CCanvasGeometry::DocumentPixel(view, QPointF(1, 2)));
    EXPECT_EQ(QPoint(100 + 249, 40 + 247), CCanvasGeometry::DocumentPixel(view, QPointF(99.9, 99)));
    // The fraction counts the origin in: (40 * 2.5 + 100) / 1000 and (20 * 2.5 + 40) / 500. It
    // divides by the full width and height, unlike NormalizedOfPixel below.
    QPointF const n = CCanvasGeometry::NormalizePoint(view, QPointF(40, 20));
    EXPECT_DOUBLE_EQ(200.0 / 1000, n.x());
    EXPECT_DOUBLE_EQ(90.0 / 500, n.y());

    CCanvasGeometry::SView overview = view;
    // For an overview the fraction is taken of the canvas itself, 50 / 200 and 25 / 100; the
    // origin and the scale play no part.
    overview.overview = true;
    QPointF const o = CCanvasGeometry::NormalizePoint(overview, QPointF(50, 25));
    EXPECT_DOUBLE_EQ(0.25, o.x());
    EXPECT_DOUBLE_EQ(0.25, o.y());

    struct Case
    {
        FloatRect document;
        QPoint pixel;
        QPointF expected;
    };
    // Over the width and height less one; 0 on a document one pixel wide or high.
    Case const cases[] = {
        {{0, 0, 767, 1023}, {1023, 767}, {1.0, 1.0}},
        {{0, 0, 767, 1023}, {0, 0}, {0.0, 0.0}},
        {{0, 0, 9, 0}, {0, 4}, {0.0, 4.0 / 9}},
        {{0, 0, 0, 9}, {3, 0}, {3.0 / 9, 0.0}},
        {{0, 0, 0, 0}, {0, 0}, {0.0, 0.0}},
    };
    for (Case const& c : cases)
    {
        QPointF const normalized = CCanvasGeometry::NormalizedOfPixel(c.document, c.pixel);
        // A document one pixel wide has a width less one of 0, and a plain division would give 0 /
        // 0, which is NaN and would spread into every position worked out from it.
        EXPECT_FALSE(std::isnan(normalized.x()) || std::isnan(normalized.y()));
        EXPECT_DOUBLE_EQ(c.expected.x(), normalized.x());
        EXPECT_DOUBLE_EQ(c.expected.y(), normalized.y());
    }
}

// The click becomes the centre of a region half as large. At (256, 192) and scale 2 the centre is
// document pixel (512, 384), so the left edge is 512 - 256 = 256 and the top 384 - 192 = 192. In
// the last case the halved scales, 1 and about 1.067, give way to one near their mean, 1.033: 512
// * 1.033 is 529 columns and 360 * 1.033 is 372 rows from that corner.
TEST(CanvasGeometryTest, ZoomInHalvesTheRegionAroundTheClickOrRefusesUnevenScales)
{
    // The whole 1024 x 768 document on a 512 x 384 canvas.
    CCanvasGeometry::SView const view = View(1024, 768, QSize(512, 384), 2.0);
    QRect const whole = Region(0, 0, 1023, 767);
    struct Case
    {
        char const* what;
        QSize canvas;
        QPoint click;
        QRect expected;
        bool refused;
    };
    Case const cases[] = {
        {"at the centre", {512, 384}, {256, 192}, Region(256, 192, 768, 576), false},
        {"at the top left corner, pushed inside", {512, 384}, {0, 0}, Region(0, 0, 512, 384), false},
        {"at the bottom right corner, pushed inside", {512, 384}, {511, 383}, Region(511, 383, 1023, 767), false},
        {"scales 1 and 3.84 differ by more than a tenth", {512, 100}, {256, 50}, whole, true},
        {"scales within a tenth", {512, 360}, {256, 180}, Region(256, 192, 785, 564), false},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.what);
        CCanvasGeometry::SView v = view;
        v.canvas = c.canvas;
        // The vertical scale must follow the case's canvas height or the uneven cases would not be
        // uneven. The horizontal one can stay at 2, since each canvas here is 512 wide.
        v.scaleY = 768.0 / c.canvas.height();
        CCanvasGeometry::SZoomIn const zoom = CCanvasGeometry::CalculateZoomInBounds(v, c.click, whole);
        EXPECT_EQ(c.refused, zoom.refused);
        // A refused zoom hands back the region passed in, so a caller can use the result without
        // looking at the flag first.
        EXPECT_EQ(c.expected, zoom.region);
    }
}

TEST(CanvasGeometryTest, ZoomOutGrowsTheRegionByHalfAndStaysInside)
{
    // Showing (256, 192)-(767, 575) one to one on a 512 x 384 canvas.
    CCanvasGeometry::SView const view = View(1024, 768, QSize(512, 384), 1.0, QPoint(256, 192));
    // The click lies at document pixel (256 + 256, 192 + 192) = (512, 384). The 512 x 384 region
    // grows to about 768 x 576, so its left edge is 512 - 384 = 128 and its top 384 - 288 = 96. A
    // click at the canvas corner would put the left edge at 256 - 384 = -128, which is moved to 0.
    QRect const current = Region(256, 192, 767, 575);
    EXPECT_EQ(Region(128, 96, 897, 673), CCanvasGeometry::CalculateZoomOutBounds(view, QPoint(256, 192), current));
    // Near the corner the grown region is pushed back inside.
    EXPECT_EQ(Region(0, 0, 769, 577), CCanvasGeometry::CalculateZoomOutBounds(view, QPoint(0, 0), current));
}

TEST(CanvasGeometryTest, MaximizeImageSizeSharesTheExtraRoomInProportion)
{
    struct Case
    {
        char const* what;
        QRect room;
        QRect region;
        QRect expected;
        QSize canvas;
    };
    Case const cases[] = {
        // The canvas is the region at the scale, at most the room.
        {"no room to add", {0, 0, 400, 200}, Region(100, 100, 299, 199), Region(100, 100, 299, 199), {400, 200}},
        // 100 more document pixels: 100 / 800 of them on the left, 700 / 800 on the right.
        {"extra width", {0, 0, 600, 200}, Region(100, 100, 299, 199), Region(87, 100, 386, 199), {600, 200}},
        {"extra width at the left edge", {0, 0, 600, 200}, Region(0, 100, 199, 199), Region(0, 100, 299, 199),
         {600, 200}},
        {"room for the whole width", {0, 0, 4000, 200}, Region(100, 100, 299, 199), Region(0, 100, 999, 199),
         {2001, 200}},
        // 100 more rows: 100 / 900 of them above, 800 / 900 below.
        {"extra height", {0, 0, 400, 400}, Region(100, 100, 299, 199), Region(100, 88, 299, 287), {400, 400}},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.what);
        CCanvasGeometry::SView view = View(1000, 1000, QSize(400, 200), 0.5);
        view.viewRect = c.room;
        // The width, the height and the region are both input and result, so they are set up
        // afresh for each case.
        int width = 400, height = 200;
        QRect region = c.region;
        CCanvasGeometry::MaximizeImageSize(view, width, height, region);
        EXPECT_EQ(c.expected, region);
        EXPECT_EQ(c.canvas, QSize(width, height));
    }
}

// Half of the room's change goes to either side of the old centre. The centre is 200 on both axes,
// so a room 300 wide spans 50 to 350 and one of 100 x 150 spans 150 to 250 across and 125 to 275
// down.
TEST(CanvasGeometryTest, CalculateResizeBoundsKeepsTheCentreAndFollowsTheRoom)
{
    struct Case
    {
        char const* what;
        QRect previous;
        QRect room;
        QRect expected;
    };
    Case const cases[] = {
        {"same room", {0, 0, 200, 200}, {0, 0, 200, 200}, Region(100, 100, 300, 300)},
        {"wider room", {0, 0, 200, 200}, {0, 0, 300, 200}, Region(50, 100, 350, 300)},
        {"narrower and lower room", {0, 0, 200, 200}, {0, 0, 100, 150}, Region(150, 125, 250, 275)},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.what);
        CCanvasGeometry::SView view = View(1000, 1000, QSize(200, 200), 1.0, QPoint(100, 100));
        // View leaves previousViewRect unset, so a test of resizing has to give both the room
        // before and the room after.
        view.previousViewRect = c.previous;
        view.viewRect = c.room;
        EXPECT_EQ(c.expected,
                  CCanvasGeometry::CalculateResizeBounds(view, QPoint(100, 100), Region(100, 100, 299, 299)));
    }
    // Pushed back inside the document at its edge.
    CCanvasGeometry::SView edge = View(1000, 1000, QSize(200, 200), 1.0, QPoint(0, 0));
    edge.previousViewRect = edge.viewRect;
    EXPECT_EQ(Region(0, 0, 200, 200), CCanvasGeometry::CalculateResizeBounds(edge, QPoint(0, 0), Region(0, 0, 199, 199)));
}

// Scroll values are offsets from the region now shown, in document pixels. With the origin at 100
// there are 100 columns to go back, hence the minimum -100, and 1000 - 200 - 100 = 700 to go
// forward. The flag tells whether the other bar is there too and takes up room.
TEST(CanvasGeometryTest, ScrollRangesOnlyAlongAnAxisWithMoreToShow)
{
    CCanvasGeometry::SView const view = View(1000, 1000, QSize(200, 200), 1.0, QPoint(100, 50));
    CCanvasGeometry::SScrollRange const horizontal = CCanvasGeometry::HorizontalRange(view, true);
    EXPECT_TRUE(horizontal.shown);
    EXPECT_EQ(-100, horizontal.minimum);
    EXPECT_EQ(800 - 100 + 15, horizontal.maximum) << "15 canvas pixels for the other bar's room";
    EXPECT_EQ(800 - 50, CCanvasGeometry::VerticalRange(view, false).maximum);

    CCanvasGeometry::SView const wide = View(1000, 200, QSize(200, 200), 1.0, QPoint(100, 0));
    EXPECT_TRUE(CCanvasGeometry::HorizontalRange(wide, false).shown);
    EXPECT_FALSE(CCanvasGeometry::VerticalRange(wide, true).shown);
    // Margins grow with the scale.
    EXPECT_EQ(38, CCanvasGeometry::Margin(2.5));
}

// The step is subtracted from the region, so dragging the picture right uncovers what lies to its
// left. The total drag decides whether an axis takes part at all. At the far edges the margin is
// added to the limit: columns 800 to 999 moved by 30 would end at 1029, stop at 999 + 15 = 1014
// and keep their 200 columns.
TEST(CanvasGeometryTest, PanStepsMoveTheRegionAgainstTheDragAndStopAtTheEdges)
{
    FloatRect const document{0, 0, 999, 999};
    QRect const region = Region(100, 100, 299, 299);
    struct Case
    {
        char const* what;
        QRect region;
        QPoint step;
        QPoint drag;
        QPoint margins;
        QRect expected;
    };
    Case const cases[] = {
        {"right by 10", region, {10, 0}, {10, 0}, {0, 0}, Region(90, 100, 289, 299)},
        {"down and up", region, {-5, 7}, {-5, 7}, {0, 0}, Region(105, 93, 304, 292)},
        {"past the left edge keeps the size", region, {150, 0}, {150, 0}, {0, 0}, Region(0, 100, 199, 299)},
        {"past the top edge keeps the size", region, {0, 150}, {0, 150}, {0, 0}, Region(100, 0, 299, 199)},
        {"past the right edge stops at the margin", Region(800, 100, 999, 299), {-30, 0}, {-30, 0}, {15, 15},
         Region(815, 100, 1014, 299)},
        {"an axis without total drag stays", region, {3, 4}, {0, 0}, {0, 0}, region},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.expected, CCanvasGeometry::PanRegion(document, c.region, c.step, c.drag, c.margins));
    }
}

// The fraction is turned into a document pixel and half the image is laid to each side: 0.5 * 1000
// - 100 = 400. At 0.999 both axes run over; the horizontal one may end 15 pixels past the last
// column, at 1014, while the vertical one has no margin and ends at 999.
TEST(CanvasGeometryTest, CentredRegionsStayInsideTheDocumentWithTheirSize)
{
    CCanvasGeometry::SView const view = View(1000, 1000, QSize(200, 200), 1.0, QPoint(300, 300));
    QSize const image(200, 200);
    EXPECT_EQ(Region(400, 400, 600, 600), CCanvasGeometry::CentredRegion(view, {0.5, 0.5}, image, {0, 0}));
    EXPECT_EQ(Region(0, 0, 200, 200), CCanvasGeometry::CentredRegion(view, {0.01, 0.0}, image, {0, 0}));
    EXPECT_EQ(Region(814, 799, 1014, 999), CCanvasGeometry::CentredRegion(view, {0.999, 0.999}, image, {15, 0}));
}

// The frame takes its size from the region, 400 x 200 at scale 4 being 100 x 50, and its place
// from the centre's fraction of the widget: 0.5 * 250 - 50 = 75. The region's own corner stays (0,
// 0) throughout, so a frame that followed the region would fail here. A frame that would stick out
// is moved back whole, as from 187.5 to 150.
TEST(CanvasGeometryTest, TheOverviewFrameTakesTheRegionsSizeAndStaysOnTheCanvas)
{
    // A 1000 x 500 document on a 250 x 125 overview canvas.
    CCanvasGeometry::SView overview = View(1000, 500, QSize(250, 125), 4.0);
    overview.overview = true;
    QSize const widget(250, 125);
    QRect const region = Region(0, 0, 399, 199);
    struct Case
    {
        char const* what;
        QPointF centre;
        QRectF expected;
    };
    Case const cases[] = {
        {"in the middle", {0.5, 0.5}, {75, 37.5, 100, 50}},
        {"at the left and top", {0.1, 0.05}, {0, 0, 100, 50}},
        {"at the right and bottom", {0.95, 0.99}, {150, 75, 100, 50}},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.expected, CCanvasGeometry::OverviewFrame(overview, c.centre, region, widget));
    }
}

} // namespace
