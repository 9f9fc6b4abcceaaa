// The image canvas over the stand-in editor: the preview it reads of a document of four coloured
// quadrants, zooming, panning and scrolling, the markers at every zoom, adding, selecting and
// dragging points with the mouse on the viewport, and the overview's frame and shade.
#include "GCPTestSupport.h"

#include "Common/Code/GUI/QtDialogExecWrapper.h"
#include "Common/Code/Photoshop/CAdobePlugin.h"
#include "Core/General/CScriptSuiteBridge.h"
#include "Core/Geo/CGeoreferenceInfo.h"
#include "Host/Documents/CDocumentContent.h"
#include "Host/Documents/CHostDocument.h"
#include "Host/Documents/CHostDocuments.h"
#include "Host/Loader/CScriptSuite.h"
#include "Host/Pixels/CChannelPorts.h"
#include "Host/Suites/CFilterRecordBuilder.h"
#include "Platform/RezIvur/BGeoReference.h"
#include "Platform/RezIvur/BMathTransform.h"
#include "Plugins/GCP/CCanvasGeometry.h"
#include "Plugins/GCP/CCanvasPoint.h"
#include "Plugins/GCP/CCanvasRectangle.h"
#include "Plugins/GCP/CCanvasView.h"
#include "Plugins/GCP/CCheckTableItem.h"
#include "Plugins/GCP/CGCPDialog.h"
#include "Plugins/GCP/CGCPFilter.h"
#include "Plugins/GCP/COverviewDialog.h"
#include "Plugins/GCP/CRasterViewWidget.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{

using GCPTest::GCPFixture;
using ORV::GCP::CCanvasGeometry;
using ORV::GCP::CCanvasPoint;
using ORV::GCP::CCanvasRectangle;
using ORV::GCP::CCanvasView;
using ORV::GCP::CGCPDialog;
using ORV::GCP::CPointTable;
using ORV::GCP::CRasterViewWidget;
using ORV::GCP::PointInfo;
using ORV::GCP::PointLookup;

// The bundle's resources as the canvas loads them: the markers and cursor pictures of the source.
class CCanvasResources : public Common::CAdobePlugin
{
public:
    // The directory is a string fixed when the test is built, so the pictures load without an
    // installed bundle.
    Common::CString GetPathToBundleResources() const override { return QStringLiteral(ORVELLA_CANVAS_PICTURES); }
    SPPlugin* GetPluginRef() const override { return nullptr; }
};

// qRgb sets full alpha, which is also what QImage::pixel returns for the RGB32 pictures made by
// Grab, so these values can be compared directly.
QRgb const kRed = qRgb(255, 0, 0);
QRgb const kGreen = qRgb(0, 255, 0);
QRgb const kBlue = qRgb(0, 0, 255);
QRgb const kYellow = qRgb(255, 255, 0);
QRgb const kWhite = qRgb(255, 255, 255);

// Base of the canvas tests. OpenQuadrants has to come first, because it sets the document size and
// makes the filter record that ShowView hands to the view; the mouse and marker helpers then work
// on that view.
class CanvasViewTest : public GCPFixture
{
protected:
    void SetUp() override
    {
        GCPFixture::SetUp();
        // The canvas takes its marker and cursor pictures from the current plug-in, so this has to
        // be in place before a view is created.
        m_resources.SetPluginCurrent(true);
    }
    void TearDown() override
    {
        // The view was given the builder's record and the builder was made on the engine, so they
        // go in that order, before the base class takes its own things down.
        m_view.reset();
        m_builder.reset();
        m_resources.SetPluginCurrent(false);
        GCPFixture::TearDown();
    }

    // A document whose quadrants are red, green (top right), blue (bottom left) and yellow; with
    // transparency its bottom right quadrant is fully transparent.
    void OpenQuadrants(int32_t width, int32_t height, int32_t depth, bool transparent = false)
    {
        // Document() works from these two, so the rectangle given to the view always belongs to
        // the document opened last.
        m_width = width;
        m_height = height;
        Host::CDocumentContent content =
            Host::CDocumentContent::Blank(width, height, 72.0, Host::kModeRGB, depth, transparent);
        // The halves are whole numbers. A document one pixel wide gives w = 0, so both left
        // quadrants are empty and its single column is green above and yellow below.
        int32_t const w = width / 2, h = height / 2;
        // These rectangles run left, top, right, bottom, and right and bottom are one past the
        // last pixel, as the loops below need. That differs from the FloatRect of Document(),
        // which names the last pixel itself.
        Host::CPixelRect const quadrants[4] = {
            {0, 0, w, h}, {w, 0, width, h}, {0, h, w, height}, {w, h, width, height}};
        QRgb const colours[4] = {kRed, kGreen, kBlue, kYellow};
        for (int q = 0; q < 4; ++q)
        {
            for (int32_t y = quadrants[q].top; y < quadrants[q].bottom; ++y)
                for (int32_t x = quadrants[q].left; x < quadrants[q].right; ++x)
                {
                    // Samples are set as fractions from 0 to 1, so the same code fills documents
                    // of 8, 16 and 32 bits.
                    content.pixels.Set(0, x, y, qRed(colours[q]) / 255.0);
                    content.pixels.Set(1, x, y, qGreen(colours[q]) / 255.0);
                    content.pixels.Set(2, x, y, qBlue(colours[q]) / 255.0);
                    // Plane 3 is the transparency. The bottom right quadrant keeps its yellow
                    // beneath an alpha of 0, so a view that ignores transparency shows yellow and
                    // is caught.
                    if (transparent)
                        content.pixels.Set(3, x, y, q == 3 ? 0.0 : 1.0);
                }
        }
        Host::CHostDocument document;
        document.title = "Quadrants";
        document.width = width;
        document.height = height;
        document.mode = Host::kModeRGB;
        document.content = std::make_shared<Host::CDocumentContent const>(std::move(content));
        engine.Documents().Open(document);
        // The record is built after the document has been opened, so that it is made with this
        // document in the engine. Opening another document replaces the builder, and a view made
        // earlier still has the former record; ShowView has to follow before that view is used
        // again.
        m_builder = std::make_unique<Host::CFilterRecordBuilder>(engine, nullptr, nullptr, 0);
    }

    FloatRect Document() const { return FloatRect{0, 0, m_height - 1.0, m_width - 1.0}; }

    // A main view of the document in a room of the size, fitted.
    CCanvasView& ShowView(QSize room, bool lighten = false, int mode = CCanvasView::kModeNone)
    {
        // The document's rectangle and the record are set before the image is loaded, and the size
        // is given last, because the view fits the document once it has room. The reference
        // returned is good until the next ShowView or the end of the test.
        m_view = std::make_unique<CRasterViewWidget>();
        m_view->SetPSImageRect(Document());
        m_view->SetFilterRecord(m_builder->Record());
        m_view->LoadImage(new QImage(1, 1, QImage::Format_RGB32), lighten);
        m_view->SetMode(mode);
        m_view->resize(room);
        m_view->show();
        // Lets the events of showing and resizing run, so the fit has been done and the preview
        // read before a test looks at it.
        QCoreApplication::processEvents();
        return *m_view->GetCanvasView();
    }

    CCanvasView& View() const { return *m_view->GetCanvasView(); }

    // What the view shows, as the screen would.
    QImage Grab() const { return View().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The answer holds for the present zoom and region alone, so it has to be asked for again
    // after each zoom, pan or scroll. A pixel outside the region shown is reported as a failure,
    // but the test goes on with kNotOnCanvas as its position.
    QPoint At(QPoint const& documentPixel) const
    {
        QPoint const position = View().CanvasPositionOf(documentPixel);
        EXPECT_NE(CCanvasView::kNotOnCanvas, position) << "pixel not on the canvas";
        return position;
    }

    void Press(QPoint const& position, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mousePress(View().viewport(), Qt::LeftButton, modifiers, position);
    }
    void MoveHeld(QPoint const& position)
    {
        // A move has no button of its own, hence NoButton, while the left button is reported as
        // held; that is how the view can tell a drag from a mere passing of the mouse.
        QMouseEvent move(QEvent::MouseMove, QPointF(position), View().viewport()->mapToGlobal(QPointF(position)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        // The event is sent, not posted, so the view has dealt with it when the call returns.
        QCoreApplication::sendEvent(View().viewport(), &move);
    }
    void Release(QPoint const& position)
    {
        QTest::mouseRelease(View().viewport(), Qt::LeftButton, Qt::NoModifier, position);
    }
    void Click(QPoint const& position, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Press(position, modifiers);
        Release(position);
    }
    void Drag(QPoint const& from, QPoint const& to, int steps = 4)
    {
        Press(from);
        // The view gets the drag in steps, as from a real mouse. The product is formed before the
        // division, so 80 pixels in 4 steps give 20, 40, 60 and 80, and the last move lands
        // exactly on the end point.
        for (int step = 1; step <= steps; ++step)
            MoveHeld(from + (to - from) * step / steps);
        Release(to);
    }

    // Zooms in with clicks on the pixel until a canvas pixel covers at most one document pixel.
    void ZoomInAt(QPoint const& documentPixel, int clicks)
    {
        // The zoom tool stays chosen afterwards, so a caller that goes on with another tool has to
        // set it again.
        View().SetMode(CCanvasView::kModeZoomIn);
        // The pixel's place on the canvas is looked up before each click, because the zoom just
        // made has moved it.
        for (int i = 0; i < clicks; ++i)
            Click(At(documentPixel));
    }

    // A marker for the pixel, as the table sends it.
    Common::CString AddPoint(QPoint const& pixel, bool used = true)
    {
        PointInfo record;
        // A fresh unique key keeps markers apart even when two of them are put on the same pixel.
        record.m_key = QUuid::createUuid().toString();
        record.m_used = used;
        record.m_pixel = pixel;
        // The fractions are over the width and height less one, so the last column is exactly 1.0.
        // The view is told of the point directly; no table takes part.
        QPointF const n = CCanvasGeometry::NormalizedOfPixel(Document(), pixel);
        record.m_normalizedX = n.x();
        record.m_normalizedY = n.y();
        View().OnPointAdded(&record, true);
        return record.m_key;
    }

    // Searches the view's markers by key and gives null when there is none, which a test should
    // assert against before it uses the marker.
    CCanvasPoint* Marker(Common::CString const& key) const
    {
        for (CCanvasPoint* marker : View().GetMarkers())
            if (marker->GetKey() == key)
                return marker;
        return nullptr;
    }

    // Goes back from where the marker is drawn to the document pixel below it, through the view's
    // present geometry. A test can so check the drawn place itself and not a stored pixel.
    QPoint PixelUnder(CCanvasPoint const* marker) const
    {
        return CCanvasGeometry::DocumentPixel(View().Geometry(), marker->Centre());
    }

    QPoint CanvasCentreOf(CCanvasPoint const* marker) const { return marker->Centre().toPoint(); }

    // The engine's record of channel reads keeps growing, so a test either clears it first or
    // compares its length before and after a step.
    std::deque<Host::CChannelPorts::SRead> const& Reads() { return engine.ChannelPorts().Reads(); }

    CCanvasResources m_resources;
    int32_t m_width = 0;
    int32_t m_height = 0;
    // Declared before m_view, and so destroyed after it, which keeps the record in place as long
    // as the view even if TearDown has not run.
    std::unique_ptr<Host::CFilterRecordBuilder> m_builder;
    std::unique_ptr<CRasterViewWidget> m_view;
};

TEST_F(CanvasViewTest, TheFitShowsTheWholeDocumentCentredAndAZoomShowsOneQuadrant)
{
    // Sixteen-bit samples have to come out as the same screen colours as 8-bit ones, so the whole
    // sequence runs for both depths. The room is 100 wider than the fitted document, which leaves
    // 50 on either side.
    for (int32_t depth : {8, 16})
    {
        SCOPED_TRACE(testing::Message() << depth << " bits");
        OpenQuadrants(400, 300, depth);
        CCanvasView& view = ShowView(QSize(500, 300));
        EXPECT_EQ(QSize(400, 300), view.size()) << "the document fitted into the room";
        EXPECT_EQ(QPoint(50, 0), view.pos()) << "centred in the room";
        EXPECT_FALSE(view.IsZoomed());
        EXPECT_EQ(QPoint(0, 0), view.GetImageOrigin());
        QImage const fitted = Grab();
        EXPECT_EQ(kRed, fitted.pixel(10, 10));
        EXPECT_EQ(kGreen, fitted.pixel(390, 10));
        EXPECT_EQ(kBlue, fitted.pixel(10, 290));
        EXPECT_EQ(kYellow, fitted.pixel(390, 290));
        EXPECT_TRUE(view.GetHorizontalBar()->isHidden());
        EXPECT_TRUE(view.GetVerticalBar()->isHidden());

        // Two zoom steps at the centre of the green quadrant: the region lies inside it.
        ZoomInAt(QPoint(300, 75), 2);
        EXPECT_TRUE(view.IsZoomed());
        EXPECT_EQ(2, view.GetZoomLevel());
        // Two halvings leave about a quarter of the document along each axis around (300, 75).
        // Even widened to fill the 500-pixel room, the region has to stay within the green columns
        // 200 to 399 and rows 0 to 149.
        QRect const shown = view.GetShownRegion();
        EXPECT_TRUE(QRect(200, 0, 200, 150).contains(shown)) << shown.x() << "," << shown.y() << " " << shown.width()
                                                             << "x" << shown.height();
        QImage const zoomed = Grab();
        // Two opposite corners and the middle are looked at, because a picture drawn too small or
        // out of place would show another colour at a corner first.
        for (QPoint const p : {QPoint(0, 0), QPoint(zoomed.width() - 1, zoomed.height() - 1),
                               QPoint(zoomed.width() / 2, zoomed.height() / 2)})
            EXPECT_EQ(kGreen, zoomed.pixel(p)) << p.x() << "," << p.y();
    }
}

TEST_F(CanvasViewTest, ReadsStayAtCanvasSizeAndNeverAskForTheWholeDocumentAtFullSize)
{
    OpenQuadrants(1600, 1200, 8);
    // Clears what was read before the view exists, so that the loop below judges this view's
    // reads.
    engine.ChannelPorts().ClearReads();
    CCanvasView& view = ShowView(QSize(400, 300));
    // Three zooms, a pan and a scroll follow each other so that reads from each of these paths are
    // in the record.
    ZoomInAt(QPoint(800, 600), 3);
    view.SetMode(CCanvasView::kModePan);
    Drag(QPoint(200, 150), QPoint(120, 100));
    view.GetHorizontalBar()->setValue(view.GetHorizontalBar()->value() + 20);
    // Without any read the loop would pass without having checked anything.
    ASSERT_FALSE(Reads().empty());
    for (Host::CChannelPorts::SRead const& read : Reads())
    {
        int32_t const width = read.target.right - read.target.left;
        int32_t const height = read.target.bottom - read.target.top;
        EXPECT_LE(width, 400);
        EXPECT_LE(height, 300);
        // The source rectangle's right and bottom are one past the last pixel, so the whole
        // document is 1600 x 1200 here and the limits below are 1600 and 1200, not 1599 and 1199.
        bool const wholeDocument = read.source.right - read.source.left == 1600 && read.source.bottom - read.source.top == 1200;
        EXPECT_FALSE(wholeDocument && width == 1600 && height == 1200);
        // The region shown may pass the document's far edges by the margin, so the part beyond has
        // to be cut off before pixels are asked for.
        EXPECT_GE(read.source.left, 0);
        EXPECT_GE(read.source.top, 0);
        EXPECT_LE(read.source.right, 1600) << "no read outside the plane";
        EXPECT_LE(read.source.bottom, 1200);
    }
}

TEST_F(CanvasViewTest, APanPastTheFarEdgeShowsWhiteBeyondTheDocument)
{
    for (int32_t depth : {8, 16})
    {
        SCOPED_TRACE(testing::Message() << depth << " bits");
        OpenQuadrants(1600, 1200, depth);
        CCanvasView& view = ShowView(QSize(400, 300));
        ZoomInAt(QPoint(1500, 1100), 3);
        // The margin past the far edge makes room for the other axis's bar, so both bars have to
        // be there for the limits checked below.
        ASSERT_FALSE(view.GetHorizontalBar()->isHidden());
        ASSERT_FALSE(view.GetVerticalBar()->isHidden());
        view.SetMode(CCanvasView::kModePan);
        // Dragging up and left carries the region right and down, as far as the margin allows.
        Drag(QPoint(300, 250), QPoint(10, 10), 8);
        QRect const shown = view.GetShownRegion();
        double sx = 0, sy = 0;
        view.GetScaleFactor(sx, sy);
        // The region's right edge is its last column, so the farthest it can go is column 1599
        // plus 15 canvas pixels' worth of document pixels at the present scale.
        EXPECT_EQ(1599 + CCanvasGeometry::Margin(sx), shown.right());
        EXPECT_EQ(1199 + CCanvasGeometry::Margin(sy), shown.bottom());
        QImage const picture = Grab();
        // The margin is about 15 canvas pixels wide, so a sample two pixels from the edge lies
        // well inside the white strip.
        EXPECT_EQ(kWhite, picture.pixel(picture.width() - 2, picture.height() / 2)) << "beyond the right edge";
        EXPECT_EQ(kWhite, picture.pixel(picture.width() / 2, picture.height() - 2)) << "beyond the bottom edge";
        EXPECT_EQ(kYellow, picture.pixel(picture.width() / 2, picture.height() / 2));
    }
}

TEST_F(CanvasViewTest, TransparentPixelsShowWhiteAnd32BitRGBIsLightened)
{
    OpenQuadrants(400, 300, 8, true);
    ShowView(QSize(400, 300));
    QImage const transparent = Grab();
    EXPECT_EQ(kRed, transparent.pixel(10, 10));
    EXPECT_EQ(kWhite, transparent.pixel(390, 290)) << "the transparent quadrant";

    OpenQuadrants(400, 300, 32);
    ShowView(QSize(400, 300), true);
    QImage const lightened = Grab();
    // Full red can't get any brighter, so lighter(150) takes half of the full saturation away
    // instead; done twice it leaves nearly white. The expected colour is worked out the same way
    // as a view told to lighten should do it.
    QColor const red = QColor(kRed).lighter(150).lighter(150);
    EXPECT_EQ(qRgb(red.red(), red.green(), red.blue()), lightened.pixel(10, 10));
    EXPECT_NE(kRed, lightened.pixel(10, 10));
}

TEST_F(CanvasViewTest, ZoomStepsStopUnderTwoPixelsAndZoomOutAtLevelOneFits)
{
    // Square throughout, so that the two scales never differ.
    OpenQuadrants(16, 16, 8);
    CCanvasView& view = ShowView(QSize(300, 300));
    int clicks = 0;
    QRect before;
    do
    {
        // A step that is stopped leaves the region as it was, and that is how the loop knows the
        // limit. The count of ten keeps it from running forever if the limit is never reached.
        before = view.GetShownRegion();
        ZoomInAt(QPoint(5, 5), 1);
        ++clicks;
    } while (view.GetShownRegion() != before && clicks < 10);
    EXPECT_LT(clicks, 10);
    // The last click changed nothing on the canvas but was still counted, so just as many steps
    // out are needed to get back.
    EXPECT_EQ(clicks, view.GetZoomLevel()) << "the stopped step leaves the level raised";
    EXPECT_TRUE(view.IsZoomed());

    // Back out step by step: the step from level 1 fits the document.
    view.SetMode(CCanvasView::kModeZoomOut);
    // The level is read once, before the first click. With a level of 5, four clicks bring it down
    // to 1, and the picture is still zoomed.
    for (int level = view.GetZoomLevel(); level > 1; --level)
        Click(QPoint(5, 5));
    EXPECT_TRUE(view.IsZoomed());
    Click(QPoint(5, 5));
    EXPECT_FALSE(view.IsZoomed());
    EXPECT_EQ(0, view.GetZoomLevel());
    EXPECT_EQ(QRect(0, 0, 16, 16), view.GetShownRegion());
    EXPECT_EQ(QSize(300, 300), view.size());
    // Zoom out while not zoomed only sets the cursor.
    Click(QPoint(5, 5));
    EXPECT_EQ(QRect(0, 0, 16, 16), view.GetShownRegion());
    EXPECT_EQ(CCanvasView::kHostZoomOutCursor, engine.CursorName());
}

TEST_F(CanvasViewTest, ARefusedZoomLowersTheLevelAndStillRefreshesThePreview)
{
    OpenQuadrants(1024, 768, 8);
    CCanvasView& view = ShowView(QSize(512, 384));
    // Scales that differ by more than a tenth make the next step keep the region.
    view.SetScaleFactor(2.0, 3.0);
    // Counted after the view has been shown, so the reads of the first fit don't pass for a
    // refresh.
    std::size_t const reads = Reads().size();
    QSignalSpy centres(&view, &CCanvasView::CenterPointChanged);
    ZoomInAt(QPoint(100, 100), 1);
    // The click raises the level and the refusal takes it back, so the level ends where it began
    // and later zoom steps out still count correctly.
    EXPECT_EQ(0, view.GetZoomLevel());
    EXPECT_GT(Reads().size(), reads) << "the preview was read again";
    EXPECT_EQ(1, centres.count());
}

TEST_F(CanvasViewTest, MarkersSitOnTheirPixelAtEveryZoomLevel)
{
    OpenQuadrants(1000, 800, 8);
    CCanvasView& view = ShowView(QSize(500, 400));
    // Two opposite corners, the pixel the zooms are centred on, its diagonal neighbour and two
    // others. The neighbour shows an error of a single pixel, and the corners show one in how the
    // last row and column are scaled.
    QPoint const pixels[] = {{0, 0}, {999, 799}, {500, 400}, {501, 399}, {37, 611}, {998, 1}};
    QList<Common::CString> keys;
    for (QPoint const& pixel : pixels)
        keys.append(AddPoint(pixel));
    // At level 0 a canvas pixel covers two document pixels, so a marker has to stand at fractions
    // of a canvas pixel for its own document pixel to be found again. The zoom comes at the end of
    // each round, so the level equals the loop's counter while the checks run.
    for (int level = 0; level <= 3; ++level)
    {
        SCOPED_TRACE(testing::Message() << "zoom level " << level);
        EXPECT_EQ(level, view.GetZoomLevel());
        for (int i = 0; i < keys.size(); ++i)
        {
            CCanvasPoint const* marker = Marker(keys[i]);
            ASSERT_NE(nullptr, marker);
            // The marker picture keeps its size in canvas pixels whatever the zoom; just its place
            // changes.
            EXPECT_EQ(QSizeF(11, 11), marker->rect().size()) << "the marker picture";
            QPoint const centre = CanvasCentreOf(marker);
            // Zooming in pushes most markers out of the canvas, and those are left out. The marker
            // on (500, 400), which every zoom is centred on, stays in.
            if (!QRect(QPoint(0, 0), view.size()).contains(centre))
                continue;
            EXPECT_EQ(pixels[i], PixelUnder(marker)) << pixels[i].x() << "," << pixels[i].y();
        }
        ZoomInAt(QPoint(500, 400), 1);
    }
    // The last column and row: normalised 1.0 exactly.
    double nx = 0, ny = 0;
    // 999 / 999 and 799 / 799 are exactly 1, so an exact comparison is right here.
    Marker(keys[1])->GetNormalizedPosition(&nx, &ny);
    EXPECT_EQ(1.0, nx);
    EXPECT_EQ(1.0, ny);
}

TEST_F(CanvasViewTest, AMoveOnADocumentOnePixelWideKeepsTheMarkerOnThePixel)
{
    OpenQuadrants(1, 50, 8);
    CCanvasView& view = ShowView(QSize(100, 100));
    Common::CString const key = AddPoint(QPoint(0, 10));
    // The horizontal fraction would be 0 / 0 on this document. A NaN there would leave the marker
    // at no place at all, so its coordinates are checked before the pixel is.
    view.OnPointMoved(key, QPoint(0, 20));
    CCanvasPoint const* marker = Marker(key);
    ASSERT_NE(nullptr, marker);
    EXPECT_FALSE(std::isnan(marker->x()) || std::isnan(marker->y()));
    EXPECT_EQ(QPoint(0, 20), PixelUnder(marker));
    // The widget keeps its own list of points by key, and a move made on the canvas has to reach
    // that list as well.
    EXPECT_EQ(QPoint(0, 20), m_view->GetMarkers().value(key).pixel);
}

// Points added with the add tool reach a table wired as the dialog wires it.
class CanvasPointsTest : public CanvasViewTest
{
protected:
    // Has to follow ShowView, since it connects the signals of the view made there.
    void Wire()
    {
        m_table = MakeTable();
        QObject::connect(m_view.get(), &CRasterViewWidget::PointAdded, m_table.get(), &CPointTable::OnPointAdded);
        // The signal passes a pointer, so the point is copied into the list. Slots run in the
        // order they were connected, so the copy is made after the table has handled the point.
        QObject::connect(m_view.get(), &CRasterViewWidget::PointAdded,
                         [this](PointInfo* point, bool) { m_added.append(*point); });
    }
    void TearDown() override
    {
        // The table goes before the view whose signal it is connected to.
        m_table.reset();
        CanvasViewTest::TearDown();
    }

    std::unique_ptr<CPointTable> m_table;
    QList<PointInfo> m_added;
};

TEST_F(CanvasPointsTest, AClickWithTheAddToolAddsARowWithoutAndWithAGeoreference)
{
    OpenQuadrants(1000, 800, 8);
    CCanvasView& view = ShowView(QSize(500, 400), false, CCanvasView::kModeAddPoints);
    Wire();
    ZoomInAt(QPoint(400, 300), 1);
    // ZoomInAt has left the zoom tool chosen. After its one step the scale is 1, so a canvas pixel
    // is one document pixel and a click can name its pixel exactly.
    view.SetMode(CCanvasView::kModeAddPoints);
    Click(At(QPoint(321, 234)));
    ASSERT_EQ(1, m_added.size());
    EXPECT_EQ(QPoint(321, 234), m_added[0].m_pixel);
    // Without a georeference there is no world position to offer, so the new point comes in unused
    // with zeros, and the row's box stays unticked until someone fills it in.
    EXPECT_FALSE(m_added[0].m_used);
    EXPECT_EQ(0.0, m_added[0].m_world.GetX());
    EXPECT_EQ(0.0, m_added[0].m_world.GetY());
    ASSERT_EQ(1, m_table->rowCount());
    EXPECT_FALSE(m_table->GetCheckBox(0)->isChecked());
    EXPECT_EQ("321", m_table->item(0, CPointTable::kColumnXPixel)->text());
    EXPECT_EQ(QPoint(321, 234), PixelUnder(Marker(m_added[0].m_key)));

    ORV::Core::Geo::CGeoreferenceInfo georeference{RezIvur::BGeoReference()};
    std::unique_ptr<RezIvur::BMathTransform> transform(
        RezIvur::BMathTransform::CreateAffine(2, 0, 500000, 0, -2, 4600000));
    georeference.SetMathTransform(*transform);
    // The view works out the world position of a new point and the table holds its own copy of the
    // setting, so both have to be told.
    m_view->SetGeoReference(georeference);
    m_table->SetGeoReference(georeference);
    Click(At(QPoint(400, 300)));
    ASSERT_EQ(2, m_added.size());
    EXPECT_TRUE(m_added[1].m_used);
    EXPECT_EQ(QPoint(400, 300), m_added[1].m_pixel);
    // The transform gives x = 2 * 400 + 500000 = 500800 and y = -2 * 300 + 4600000 = 4599400.
    // Since the world position is now known, the point starts as used.
    EXPECT_DOUBLE_EQ(500800.0, m_added[1].m_world.GetX());
    EXPECT_DOUBLE_EQ(4599400.0, m_added[1].m_world.GetY());
    EXPECT_TRUE(m_table->GetCheckBox(1)->isChecked());
    EXPECT_EQ("500800.000", m_table->item(1, CPointTable::kColumnXWorld)->text());
}

// Selection and dragging on the main view of the dialog, whose table follows.
class CanvasSelectionTest : public CanvasViewTest
{
protected:
    // Builds the real dialog instead of a lone view, so m_view stays empty and the base class
    // helpers that go through it can't be used; Main, MarkerOf and PixelUnderMain take their
    // place.
    void OpenDialog(int32_t width = 800, int32_t height = 600)
    {
        OpenQuadrants(width, height, 8);
        ORV::GCP::CGCPDocumentInfo document;
        document.m_geometry = Common::Photoshop::CDocumentGeometry(width, height, 72);
        document.m_record = m_builder->Record();
        m_dialog = std::make_unique<CGCPDialog>(Document(), document);
        m_dialog->resize(900, 800);
        QCoreApplication::processEvents();
        // Looked up by name, because the dialog also has an overview view of the same class.
        m_main = m_dialog->findChild<CRasterViewWidget*>("rasterView");
        // A failed assertion leaves this function but not the test that called it.
        ASSERT_NE(nullptr, m_main);
        m_table = m_dialog->findChild<CPointTable*>();
        m_selectedSpy = std::make_unique<QSignalSpy>(m_main, &CRasterViewWidget::PointSelected);
    }
    // The spy watches a widget of the dialog and the dialog was given the builder's record, so
    // both go before the base class drops the builder.
    void TearDown() override
    {
        m_selectedSpy.reset();
        m_dialog.reset();
        CanvasViewTest::TearDown();
    }

    CCanvasView& Main() const { return *m_main->GetCanvasView(); }
    CCanvasPoint* MarkerOf(Common::CString const& key) const
    {
        for (CCanvasPoint* marker : Main().GetMarkers())
            if (marker->GetKey() == key)
                return marker;
        return nullptr;
    }
    QPoint PixelUnderMain(CCanvasPoint const* marker) const
    {
        return CCanvasGeometry::DocumentPixel(Main().Geometry(), marker->Centre());
    }
    // Adds a row and types the pixel into its cells as a user would, so the marker on the main
    // view comes about through the dialog's own wiring. Returns the key that the row and its
    // marker share.
    Common::CString AddRow(QPoint const& pixel)
    {
        int const row = m_table->rowCount();
        m_table->OnAddNewEntry();
        m_table->CommitCellText(row, CPointTable::kColumnXPixel, QString::number(pixel.x()));
        m_table->CommitCellText(row, CPointTable::kColumnYPixel, QString::number(pixel.y()));
        return m_table->GetKey(row);
    }
    QList<int> SelectedRows() const
    {
        QList<int> rows;
        for (QModelIndex const& index : m_table->selectionModel()->selectedRows())
            rows.append(index.row());
        // The selection model gives its rows in no set order, so they are sorted before being
        // compared.
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    QStringList SelectedKeys() const
    {
        QStringList keys;
        for (CCanvasPoint const* marker : Main().GetMarkers())
            if (marker->isSelected())
                keys.append(marker->GetKey());
        // Keys say nothing about the order of the rows, so a test that expects several has to sort
        // its own list too.
        keys.sort();
        return keys;
    }

    std::unique_ptr<CGCPDialog> m_dialog;
    CRasterViewWidget* m_main = nullptr;
    CPointTable* m_table = nullptr;
    std::unique_ptr<QSignalSpy> m_selectedSpy;
};

TEST_F(CanvasSelectionTest, ClicksSelectMarkersAndABareClickStartsAMarquee)
{
    OpenDialog();
    Common::CString const a = AddRow(QPoint(100, 100));
    Common::CString const b = AddRow(QPoint(300, 200));
    Common::CString const c = AddRow(QPoint(600, 500));
    CCanvasView& view = Main();
    view.SetMode(CCanvasView::kModeSelect);
    // No zoom happens in this test, so positions stay good from one click to the next.
    auto const at = [&](QPoint pixel) { return view.CanvasPositionOf(pixel); };
    auto const press = [&](QPoint position, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mousePress(view.viewport(), Qt::LeftButton, modifiers, position);
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, modifiers, position);
    };

    press(at(QPoint(100, 100)));
    EXPECT_EQ(QStringList{a}, SelectedKeys());
    EXPECT_EQ(QList<int>{0}, SelectedRows());
    // One click has to announce the selection once: the table's row being selected in turn must
    // not come back as a second announcement.
    EXPECT_EQ(1, m_selectedSpy->count());

    press(at(QPoint(300, 200)), Qt::ControlModifier);
    QStringList both{a, b};
    both.sort();
    EXPECT_EQ(both, SelectedKeys()) << "Control adds to the selection";
    EXPECT_EQ((QList<int>{0, 1}), SelectedRows());

    // A click on a selected marker keeps the selection.
    press(at(QPoint(100, 100)));
    EXPECT_EQ(both, SelectedKeys());
    EXPECT_EQ(CCanvasView::kModeSelect, view.GetMode());

    // A click on no marker clears the selection and starts a marquee, ended by the release.
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, at(QPoint(450, 350)));
    // Checked while the button is still down, since the selection is cleared by the press and not
    // by the release.
    EXPECT_TRUE(SelectedKeys().isEmpty());
    EXPECT_TRUE(SelectedRows().isEmpty());
    EXPECT_EQ(CCanvasView::kModeMarquee, view.GetMode());
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, at(QPoint(450, 350)));
    EXPECT_EQ(CCanvasView::kModeSelect, view.GetMode());
    // The release has to take both the box and its shade out of the scene, or they would stay on
    // top of the picture after a bare click.
    for (QGraphicsItem const* item : view.scene()->items())
    {
        EXPECT_NE(CCanvasRectangle::kMarquee, item->type());
        EXPECT_NE(CCanvasRectangle::kShade, item->type());
    }

    // A click on an unselected marker without Control selects only it.
    press(at(QPoint(600, 500)));
    EXPECT_EQ(QStringList{c}, SelectedKeys());
    // Changing "used" in the table deselects the marker.
    bool const used = !m_table->GetCheckBox(2)->isChecked();
    m_table->GetCheckBox(2)->setChecked(used);
    EXPECT_TRUE(SelectedKeys().isEmpty());
    ASSERT_NE(nullptr, MarkerOf(c));
    EXPECT_EQ(used, MarkerOf(c)->IsUsed());
}

TEST_F(CanvasSelectionTest, TheMarqueeSelectsTableRowsWithinTwoPixelsAndStopsAtThePreview)
{
    OpenDialog();
    CCanvasView& view = Main();
    Common::CString const a = AddRow(QPoint(100, 100));
    Common::CString const b = AddRow(QPoint(300, 200));
    AddRow(QPoint(600, 500));
    view.SetMode(CCanvasView::kModeSelect);
    QPoint const ca = view.CanvasPositionOf(QPoint(100, 100));
    QPoint const cb = view.CanvasPositionOf(QPoint(300, 200));
    // Presses and moves but leaves the button down, so the shade and the selection can be looked
    // at in mid-drag. The caller has to send the release before it draws another. The spy is
    // cleared first, so its count belongs to this marquee.
    auto const marquee = [&](QPoint from, QPoint to) {
        m_selectedSpy->clear();
        QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, from);
        for (int step = 1; step <= 4; ++step)
        {
            QPoint const p = from + (to - from) * step / 4;
            QMouseEvent move(QEvent::MouseMove, QPointF(p), view.viewport()->mapToGlobal(QPointF(p)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(view.viewport(), &move);
        }
    };
    // The marquee's corner as many pixels short of b's centre as still count (2) and one more.
    QPointF const bCentre = MarkerOf(b)->Centre();
    // Rounded up, this is the first whole pixel no more than 2 before the centre. With a centre at
    // 150.3 it is 149, which is 1.3 short; one pixel less, 148, is 2.3 short and out of reach.
    QPoint const reach(static_cast<int>(std::ceil(bCentre.x() - 2)), static_cast<int>(std::ceil(bCentre.y() - 2)));
    marquee(ca - QPoint(20, 20), reach);
    QStringList both{a, b};
    both.sort();
    EXPECT_EQ(both, SelectedKeys());
    EXPECT_EQ((QList<int>{0, 1}), SelectedRows());
    EXPECT_EQ(0, m_selectedSpy->count()) << "the marquee sends no selection";
    CCanvasRectangle const* shade = view.GetShade();
    ASSERT_NE(nullptr, shade);
    // The shade is drawn by the alpha of its own image, 65 of 255 for a marquee, which is lighter
    // than the overview's 150.
    EXPECT_EQ(65, qAlpha(shade->GetImage()->pixel(1, 1)));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, cb);
    EXPECT_EQ(nullptr, view.GetShade());

    // One more pixel short leaves b out.
    marquee(ca - QPoint(20, 20), reach - QPoint(1, 1));
    EXPECT_EQ(QStringList{a}, SelectedKeys());
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, cb);

    // Drawn up and to the left it works the same.
    QPointF const aCentre = MarkerOf(a)->Centre();
    // The mirror image of the reach above: rounded down, it is the last whole pixel no more than 2
    // past a's centre, now that the marquee is drawn from the other side.
    marquee(cb + QPoint(20, 20), QPoint(static_cast<int>(std::floor(aCentre.x() + 2)),
                                        static_cast<int>(std::floor(aCentre.y() + 2))));
    EXPECT_EQ(both, SelectedKeys());
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, ca);

    // Past the preview's edge the marquee stops at it.
    marquee(cb + QPoint(20, 20), QPoint(view.width() + 300, view.height() + 300));
    QRect const visible(QPoint(0, 0), view.size());
    CCanvasRectangle const* box = nullptr;
    // The marquee isn't offered by the view as the shade is, so it is found in the scene by its
    // type, which also makes the cast below correct.
    for (QGraphicsItem* item : view.scene()->items())
        if (item->type() == CCanvasRectangle::kMarquee)
            box = static_cast<CCanvasRectangle*>(item);
    ASSERT_NE(nullptr, box);
    QRectF const area = box->mapRectToScene(box->rect());
    // A QRect's right and bottom are its last pixels, so one is added to get the edge of the
    // canvas.
    EXPECT_LE(area.right(), visible.right() + 1);
    EXPECT_LE(area.bottom(), visible.bottom() + 1);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, cb);
}

TEST_F(CanvasSelectionTest, ADragMovesTheSelectionAndStopsAnAxisAtTheDocumentEdge)
{
    OpenDialog();
    CCanvasView& view = Main();
    Common::CString const a = AddRow(QPoint(100, 100));
    Common::CString const b = AddRow(QPoint(300, 40));
    // Typed world values stay: without a georeference the canvas has none to give.
    m_table->CommitCellText(0, CPointTable::kColumnXWorld, "-12.5");
    m_table->CommitCellText(0, CPointTable::kColumnYWorld, "45.25");
    // Read back from the table instead of being written out here, because the table puts numbers
    // into its own format.
    QString const typedX = m_table->item(0, CPointTable::kColumnXWorld)->text();
    QString const typedY = m_table->item(0, CPointTable::kColumnYWorld)->text();
    view.SetMode(CCanvasView::kModeSelect);
    QPoint const ca = view.CanvasPositionOf(QPoint(100, 100));
    QPoint const cb = view.CanvasPositionOf(QPoint(300, 40));
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, ca);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, ca);
    // Control keeps a selected while b is added, so the drag below has two markers to move.
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::ControlModifier, cb);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::ControlModifier, cb);
    ASSERT_EQ(2, SelectedKeys().size());

    // Up and right by steps: b's centre reaches the top, so the vertical steps stop there while
    // the horizontal ones go on.
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, ca);
    QPoint p = ca;
    for (int step = 0; step < 40; ++step)
    {
        // Forty steps ask for 40 canvas pixels to the right and 80 up, while b has just 40
        // document rows above it. It meets the top partway, and the rest of the drag shows whether
        // the two axes are held apart.
        p += QPoint(1, -2);
        QMouseEvent move(QEvent::MouseMove, QPointF(p), view.viewport()->mapToGlobal(QPointF(p)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &move);
    }
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, p);
    // The pixels are read from the table, so the check covers the way from the drag on the canvas
    // to the row's cells.
    QPoint const pixelA(m_table->item(0, CPointTable::kColumnXPixel)->text().toInt(),
                        m_table->item(0, CPointTable::kColumnYPixel)->text().toInt());
    QPoint const pixelB(m_table->item(1, CPointTable::kColumnXPixel)->text().toInt(),
                        m_table->item(1, CPointTable::kColumnYPixel)->text().toInt());
    // A step is two canvas pixels high, and b may come to rest a little below row 0 when the next
    // step would take it out.
    EXPECT_LE(pixelB.y(), 3) << "b stopped at the top";
    EXPECT_GT(pixelB.x(), 320) << "and still went right";
    // The markers began 100 - 40 = 60 rows and 300 - 100 = 200 columns apart. When b is stopped, a
    // has to stop with it on that axis, or the distance would grow. Two pixels are allowed for
    // rounding onto whole pixels.
    EXPECT_NEAR(60, pixelA.y() - pixelB.y(), 2) << "both moved together";
    EXPECT_NEAR(200, pixelB.x() - pixelA.x(), 2);
    EXPECT_EQ(pixelA, PixelUnderMain(MarkerOf(a))) << "snapped onto the pixel in the table";
    EXPECT_EQ(pixelB, PixelUnderMain(MarkerOf(b)));
    EXPECT_EQ(typedX, m_table->item(0, CPointTable::kColumnXWorld)->text());
    EXPECT_EQ(typedY, m_table->item(0, CPointTable::kColumnYWorld)->text());
    // Had the typed value not been taken, the cell would have held zero before and after, and the
    // comparison above would have said nothing.
    EXPECT_NE(QString("0.000"), typedX);
}

TEST_F(CanvasSelectionTest, ScrollBarsAppearOnlyWhileZoomedAndASliderDragRefreshesThePreview)
{
    // A very wide document, so that after one zoom there is surely more to show across. Nothing is
    // expected of the vertical bar until the picture is fitted again.
    OpenDialog(1600, 400);
    CCanvasView& view = Main();
    EXPECT_TRUE(view.GetHorizontalBar()->isHidden());
    EXPECT_TRUE(view.GetVerticalBar()->isHidden());
    view.SetMode(CCanvasView::kModeZoomIn);
    QPoint const centre = view.CanvasPositionOf(QPoint(800, 200));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_TRUE(view.IsZoomed());
    EXPECT_FALSE(view.GetHorizontalBar()->isHidden()) << "more to show across";
    QRect const before = view.GetShownRegion();
    std::size_t const reads = Reads().size();
    // The slider is pressed, moved and let go, the three stages of a user's drag, so the view sees
    // the signals it would get from one.
    view.GetHorizontalBar()->setSliderDown(true);
    view.GetHorizontalBar()->setSliderPosition(view.GetHorizontalBar()->value() + 100);
    view.GetHorizontalBar()->setSliderDown(false);
    EXPECT_GT(Reads().size(), reads);
    // A slider unit is one document pixel, so 100 units move the region by exactly 100 columns and
    // leave its width alone.
    EXPECT_EQ(before.left() + 100, view.GetShownRegion().left());
    EXPECT_EQ(before.width(), view.GetShownRegion().width());

    view.SetMode(CCanvasView::kModeZoomOut);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_FALSE(view.IsZoomed());
    EXPECT_TRUE(view.GetHorizontalBar()->isHidden());
    EXPECT_TRUE(view.GetVerticalBar()->isHidden());
}

TEST_F(CanvasSelectionTest, TheOverviewShadesAllButTheFrameAndMovesTheMainView)
{
    OpenDialog(1000, 1000);
    CRasterViewWidget* overviewWidget = m_dialog->GetOverviewView();
    CCanvasView& overview = *overviewWidget->GetCanvasView();
    CCanvasView& view = Main();
    ASSERT_NE(nullptr, overview.GetFrame());
    EXPECT_EQ(nullptr, overview.GetShade()) << "an unzoomed main view leaves no shade";
    // Taken while nothing is shaded, as the measure for both the darkened and the untouched parts
    // later.
    QImage const plain = overview.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);

    view.SetMode(CCanvasView::kModeZoomIn);
    // The position is asked for twice, since the first click changes the zoom and with it the
    // place of (250, 250) on the canvas.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.CanvasPositionOf(QPoint(250, 250)));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.CanvasPositionOf(QPoint(250, 250)));
    ASSERT_TRUE(view.IsZoomed());
    EXPECT_TRUE(overview.IsZoomed());
    CCanvasRectangle const* frame = overview.GetFrame();
    CCanvasRectangle const* shade = overview.GetShade();
    ASSERT_NE(nullptr, shade);
    double osx = 0, osy = 0;
    overview.GetScaleFactor(osx, osy);
    QRect const region = view.GetShownRegion();
    // The frame is the main view's region at the overview's scale. Both sides are cut to whole
    // pixels, so a fraction of a pixel doesn't matter.
    EXPECT_EQ(static_cast<int>(region.width() / osx), static_cast<int>(frame->rect().width()));
    EXPECT_EQ(static_cast<int>(region.height() / osy), static_cast<int>(frame->rect().height()));

    // Darkened outside the frame, unchanged inside.
    QImage const shaded = overview.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QPoint const inside = frame->mapRectToScene(frame->rect()).center().toPoint();
    EXPECT_EQ(plain.pixel(inside), shaded.pixel(inside));
    // The main view is zoomed in around the top left quarter, so this corner lies outside the
    // frame, in the yellow quadrant.
    QPoint const outside(overview.width() - 3, overview.height() - 3);
    QColor const before(plain.pixel(outside)), after(shaded.pixel(outside));
    // Black with an alpha of 150 lets (255 - 150) / 255 of the colour through, so a full red of
    // 255 comes down to 105. Two levels are allowed for rounding.
    int const expected = qRound(qRed(plain.pixel(outside)) * (255 - 150) / 255.0);
    EXPECT_NEAR(expected, after.red(), 2);
    EXPECT_LT(after.green(), before.green() + 1);

    // A click near the bottom right corner moves the main view as far as the document allows.
    QTest::mouseClick(overview.viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(overview.width() - 2, overview.height() - 2));
    QRect const moved = view.GetShownRegion();
    // The preview's size in document pixels, centred: the same size give or take the odd pixel.
    EXPECT_NEAR(region.width(), moved.width(), 1);
    EXPECT_NEAR(region.height(), moved.height(), 1);
    // The margin is taken at the scale that would put the whole 1000 columns across the view. That
    // is larger than the zoomed scale, so this is a generous upper limit; the next check gives the
    // lower one.
    EXPECT_LE(moved.right(), 999 + CCanvasGeometry::Margin(1000.0 / view.width()) + 1);
    EXPECT_GE(moved.right(), 999 - 1) << "as far right as the document allows";
    EXPECT_GT(moved.left(), region.left());
    // The frame shows the region actually visible, inside the overview.
    QRectF const placed = frame->mapRectToScene(frame->rect());
    EXPECT_LE(placed.right(), overview.width() + 0.5);
    EXPECT_LE(placed.bottom(), overview.height() + 0.5);
    // Its centre is the shown region's, cut to the overview where the region's margin passes the
    // document's edge.
    QRectF const shownInOverview = QRectF(moved.left() / osx, moved.top() / osy, moved.width() / osx, moved.height() / osy) &
                                   QRectF(0, 0, overview.width(), overview.height());
    // Compared with the part of the region inside the overview, because the frame is moved back at
    // the edge and doesn't follow the margin beyond the document.
    EXPECT_NEAR(shownInOverview.center().x(), placed.center().x(), 3.0);
    EXPECT_NEAR(shownInOverview.center().y(), placed.center().y(), 3.0);
    EXPECT_EQ(CCanvasView::kHostArrowCursor, engine.CursorName());

    // The frame is pushed back inside at the near edges too.
    QTest::mouseClick(overview.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    // The same frame item is used throughout this test: the view has to move it and not make a new
    // one, or this pointer would no longer be good.
    QRectF const corner = frame->mapRectToScene(frame->rect());
    EXPECT_GE(corner.left(), 0);
    EXPECT_GE(corner.top(), 0);
    EXPECT_EQ(0, view.GetShownRegion().left());
    EXPECT_EQ(0, view.GetShownRegion().top());
}

// What a press into the dialog's window reaches, in order: the press on the main view's canvas
// and the overview window's move to the front.
class PressAndRaiseRecorder : public QObject
{
public:
    // Grows in the order the events arrive, each entry naming the event and the object it went to.
    // Clear it between two parts of a test.
    QStringList seen;

protected:
    // Notes presses and changes in stacking order and passes over other events. The object's name
    // goes into the entry, so a watched object must be given one first.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            seen.append(QStringLiteral("press ") + watched->objectName());
        else if (event->type() == QEvent::ZOrderChange)
            seen.append(QStringLiteral("raised ") + watched->objectName());
        // Nothing is held back, so the watched widgets behave as they would without the recorder.
        return false;
    }
};

// A press on the main view, delivered as the window system delivers it to the dialog's window, is
// handled by the view first; the overview window is brought to the front after it and stays
// shown. While the overview is hidden a press does not show it.
TEST_F(CanvasSelectionTest, APressInTheDialogRaisesTheOverviewAfterThePressIsHandled)
{
    OpenDialog(400, 300);
    ORV::GCP::COverviewDialog* overview = m_dialog->GetOverviewDialog();
    ASSERT_TRUE(overview->isVisible());
    // The press is sent to the window and not straight to the viewport, so it takes the usual way
    // through the dialog. That needs the native window, which has to exist by now.
    ASSERT_NE(nullptr, m_dialog->windowHandle());
    QWidget* const viewport = Main().viewport();
    viewport->setObjectName(QStringLiteral("mainViewport"));
    overview->setObjectName(QStringLiteral("overview"));
    PressAndRaiseRecorder recorder;
    viewport->installEventFilter(&recorder);
    overview->installEventFilter(&recorder);
    // The window expects positions in its own coordinates, so the middle of the viewport is mapped
    // up to the dialog.
    QPoint const atView = viewport->mapTo(m_dialog.get(), viewport->rect().center());

    QTest::mousePress(m_dialog->windowHandle(), Qt::LeftButton, Qt::NoModifier, atView);
    QTest::mouseRelease(m_dialog->windowHandle(), Qt::LeftButton, Qt::NoModifier, atView);
    // Gives work put off until after the press a chance to run before the order is compared.
    QCoreApplication::processEvents();
    // The whole list is compared, so a second raise or one that came before the press fails as
    // well.
    EXPECT_EQ((QStringList{"press mainViewport", "raised overview"}), recorder.seen);
    EXPECT_TRUE(overview->isVisible());

    recorder.seen.clear();
    // Hides the overview as a user would. The second press has to reach the main view just the
    // same, with no raise after it.
    QTest::keyClick(overview, Qt::Key_Escape);
    ASSERT_FALSE(overview->isVisible());
    QTest::mousePress(m_dialog->windowHandle(), Qt::LeftButton, Qt::NoModifier, atView);
    QTest::mouseRelease(m_dialog->windowHandle(), Qt::LeftButton, Qt::NoModifier, atView);
    QCoreApplication::processEvents();
    EXPECT_EQ(QStringList{"press mainViewport"}, recorder.seen);
    EXPECT_FALSE(overview->isVisible());
}

TEST_F(CanvasSelectionTest, EscapeHidesTheOverviewAndReleasesTheButtonReturnDoesNot)
{
    OpenDialog(400, 300);
    ORV::GCP::COverviewDialog* overview = m_dialog->GetOverviewDialog();
    auto* button = m_dialog->findChild<QPushButton*>("buttonToggleOverview");
    ASSERT_TRUE(overview->isVisible());
    ASSERT_TRUE(button->isChecked());
    // A dialog commonly takes Return as the press of its default button, which here would close
    // the overview. The keypad's Enter has a key code of its own and is tried separately.
    QTest::keyClick(overview, Qt::Key_Return);
    EXPECT_TRUE(overview->isVisible());
    QTest::keyClick(overview, Qt::Key_Enter);
    EXPECT_TRUE(overview->isVisible());
    QTest::keyClick(overview, Qt::Key_Escape);
    EXPECT_FALSE(overview->isVisible());
    // The button shows whether the overview is open, so closing it from the keyboard has to
    // release the button too, or the next click on it would do the wrong thing.
    EXPECT_FALSE(button->isChecked());
}

} // namespace

namespace
{

using Host::Loader::CScriptSuite;

// A script's canvas clicks, taken from the editor's script suite as the product takes its answers.
class CanvasScriptTest : public CanvasViewTest
{
protected:
    void TearDown() override
    {
        // The bridge is reached through static calls and outlives the test, so the connection is
        // cut before the engine behind it goes.
        ORV::Core::CScriptSuiteBridge::Disconnect();
        CanvasViewTest::TearDown();
    }
};

TEST_F(CanvasScriptTest, QueuedClicksPlayInTheNextDialogRunAndTheResultAfterThemIsAKey)
{
    OpenQuadrants(800, 600, 8);
    ORV::GCP::CGCPFilter const filter;
    CScriptSuite suite(engine, nullptr, false);
    // The answers are played in the order queued, so the tools and positions here form one
    // session: a point at the fitted zoom, two zooms around (400, 300), a point near that centre,
    // an unknown tool, and a pixel that by then is out of view.
    suite.Queue(CScriptSuite::SCanvasClick{"add points", 10, 20});
    suite.Queue(CScriptSuite::SCanvasClick{"zoom in", 400, 300});
    suite.Queue(CScriptSuite::SCanvasClick{"zoom in", 400, 300});
    suite.Queue(CScriptSuite::SCanvasClick{"add points", 401, 299});
    suite.Queue(CScriptSuite::SCanvasClick{"paint", 401, 299});
    suite.Queue(CScriptSuite::SCanvasClick{"add points", 10, 20});
    suite.Queue(int32_t{QDialog::Accepted});
    suite.Queue(int32_t{QDialog::Rejected});
    // Connects to the editor's suites and then takes over the queue, which empties it on the
    // editor's side. Both have to come before the dialog runs, because the clicks are played
    // during that run.
    ORV::Core::CScriptSuiteBridge::Connect(engine.BasicSuite());
    ORV::Core::CScriptSuiteBridge::TakeAnswers();
    EXPECT_EQ(0u, suite.PendingAnswers());

    ORV::GCP::CGCPDocumentInfo document;
    document.m_geometry = Common::Photoshop::CDocumentGeometry(800, 600, 72);
    document.m_record = m_builder->Record();
    CGCPDialog dialog(Document(), document);
    // Filled while the dialog runs. The connection is made before exec so that the first click
    // isn't missed.
    QList<QPoint> added;
    QObject::connect(dialog.findChild<CRasterViewWidget*>("rasterView"), &CRasterViewWidget::PointAdded,
                     [&added](PointInfo* point, bool) { added.append(point->m_pixel); });
    // The result after the clicks is given as Return, which cancels while OK is disabled (no fit
    // without world values): the script cannot accept what the user could not.
    EXPECT_EQ(QDialog::Rejected, QtDialogExecWrapper::exec(&dialog));
    EXPECT_FALSE(dialog.GetResult());
    // The last click lands on the zoomed canvas outside the region shown: it is not played.
    // The first click lands at the fitted zoom, where a canvas pixel may cover a few document
    // pixels; the one after the zooms lands on its pixel.
    ASSERT_EQ(2, added.size());
    QSize const canvas = dialog.findChild<CRasterViewWidget*>("rasterView")->GetCanvasView()->viewport()->size();
    // This is canvas pixels per document pixel, the inverse of the view's scale. For a canvas 400
    // x 300 it is 0.5, so one canvas pixel covers two document pixels, and that is how far the
    // first point may be off.
    double const fitted = std::min(canvas.width() / 800.0, canvas.height() / 600.0);
    double const covered = std::ceil(1.0 / fitted);
    EXPECT_NEAR(10, added[0].x(), covered);
    EXPECT_NEAR(20, added[0].y(), covered);
    EXPECT_EQ(QPoint(401, 299), added[1]);
    // The log names each click with its tool and pixel and says when one wasn't played, so a
    // script's author can see which step had no effect.
    EXPECT_TRUE(LogHas("canvas paint at (401, 299): not played"));
    EXPECT_TRUE(LogHas("canvas zoom in at (400, 300)"));
    EXPECT_TRUE(dialog.findChild<CRasterViewWidget*>("rasterView")->GetCanvasView()->IsZoomed());
    EXPECT_EQ(2, dialog.findChild<CPointTable*>()->rowCount());
}

// Cell texts queued after the clicks are typed into the point table in the same dialog run, as a
// user's edit is committed; a cell outside the table is not played.
TEST_F(CanvasScriptTest, QueuedCellTextsAreTypedIntoThePointTableAfterTheClicks)
{
    OpenQuadrants(800, 600, 8);
    ORV::GCP::CGCPFilter const filter;
    CScriptSuite suite(engine, nullptr, false);
    // The click makes the row that the cell texts below go into; before it row 0 doesn't exist.
    suite.Queue(CScriptSuite::SCanvasClick{"add points", 10, 20});
    suite.Queue(CScriptSuite::SCellText{0, CPointTable::kColumnXPixel, "30"});
    suite.Queue(CScriptSuite::SCellText{0, CPointTable::kColumnXWorld, "12.5"});
    suite.Queue(CScriptSuite::SCellText{0, CPointTable::kColumnYWorld, "-3.25"});
    suite.Queue(CScriptSuite::SCellText{0, CPointTable::kColumnName, "corner one"});
    // The "used" column takes "1" but not a word, so this text is passed over and the next one
    // ticks the box.
    suite.Queue(CScriptSuite::SCellText{0, CPointTable::kColumnUsed, "yes"});
    suite.Queue(CScriptSuite::SCellText{0, CPointTable::kColumnUsed, "1"});
    // The table has a single row by then. The step for row 5 is noted and skipped, and the run
    // goes on to the result.
    suite.Queue(CScriptSuite::SCellText{5, CPointTable::kColumnXWorld, "1"});
    suite.Queue(int32_t{QDialog::Rejected});
    ORV::Core::CScriptSuiteBridge::Connect(engine.BasicSuite());
    ORV::Core::CScriptSuiteBridge::TakeAnswers();
    EXPECT_EQ(0u, suite.PendingAnswers());

    ORV::GCP::CGCPDocumentInfo document;
    document.m_geometry = Common::Photoshop::CDocumentGeometry(800, 600, 72);
    document.m_record = m_builder->Record();
    CGCPDialog dialog(Document(), document);
    EXPECT_EQ(QDialog::Rejected, QtDialogExecWrapper::exec(&dialog));
    auto const* table = dialog.findChild<CPointTable*>("m_pointTable");
    ASSERT_NE(nullptr, table);
    ASSERT_EQ(1, table->rowCount());
    // The typed 30 has replaced the column that the click gave, which shows that the texts are
    // played after the click.
    EXPECT_EQ(std::optional<double>(30.0), table->GetCellValue(0, CPointTable::kColumnXPixel));
    EXPECT_EQ(std::optional<double>(12.5), table->GetCellValue(0, CPointTable::kColumnXWorld));
    EXPECT_EQ(std::optional<double>(-3.25), table->GetCellValue(0, CPointTable::kColumnYWorld));
    EXPECT_EQ(QStringLiteral("corner one"), table->item(0, CPointTable::kColumnName)->text());
    // The log gives row and column as numbers, 4 being the world x column and 0 the "used" column.
    EXPECT_TRUE(LogHas("cell (0, 4) \"12.5\""));
    EXPECT_TRUE(LogHas("cell (5, 4) \"1\": not played"));
    EXPECT_TRUE(LogHas("cell (0, 0) \"yes\": not played"));
    EXPECT_TRUE(table->GetCheckBox(0)->isChecked());
}

// A cell text the cell's editor would not let a person type is refused and logged as refused: the
// cell keeps its value, and what the editor accepts is typed.
TEST_F(CanvasScriptTest, CellTextsTheFieldRefusesAreNotTyped)
{
    struct SCase
    {
        int column;
        char const* text;
        bool typed;
    };
    // All of these go into the same row in this order, so what a column holds at the end is its
    // last accepted text, or the click's value if none was accepted.
    SCase const cases[] = {
        {CPointTable::kColumnXPixel, "10.5", false},
        {CPointTable::kColumnXPixel, "abc", false},
        {CPointTable::kColumnYPixel, "-4", false},
        {CPointTable::kColumnYPixel, "17", true},
        {CPointTable::kColumnXWorld, "north", false},
        {CPointTable::kColumnXWorld, "12.5", true},
    };
    OpenQuadrants(800, 600, 8);
    ORV::GCP::CGCPFilter const filter;
    CScriptSuite suite(engine, nullptr, false);
    suite.Queue(CScriptSuite::SCanvasClick{"add points", 10, 20});
    for (SCase const& c : cases)
        suite.Queue(CScriptSuite::SCellText{0, c.column, c.text});
    suite.Queue(int32_t{QDialog::Rejected});
    ORV::Core::CScriptSuiteBridge::Connect(engine.BasicSuite());
    ORV::Core::CScriptSuiteBridge::TakeAnswers();

    ORV::GCP::CGCPDocumentInfo document;
    document.m_geometry = Common::Photoshop::CDocumentGeometry(800, 600, 72);
    document.m_record = m_builder->Record();
    CGCPDialog dialog(Document(), document);
    EXPECT_EQ(QDialog::Rejected, QtDialogExecWrapper::exec(&dialog));
    auto const* table = dialog.findChild<CPointTable*>("m_pointTable");
    ASSERT_NE(nullptr, table);
    ASSERT_EQ(1, table->rowCount());
    for (SCase const& c : cases)
    {
        QString const line = QStringLiteral("cell (0, %1) \"%2\"").arg(c.column).arg(c.text);
        // A refused text is logged with the same line and an added reason. The values checked
        // below then show what really reached the table.
        EXPECT_TRUE(LogHas(c.typed ? line : line + ": refused by the field")) << line.toStdString();
    }
    EXPECT_EQ(std::optional<double>(10.0), table->GetCellValue(0, CPointTable::kColumnXPixel)) << "the click's column stays";
    EXPECT_EQ(std::optional<double>(17.0), table->GetCellValue(0, CPointTable::kColumnYPixel));
    EXPECT_EQ(std::optional<double>(12.5), table->GetCellValue(0, CPointTable::kColumnXWorld));
}

// Widget steps queued among the clicks and cell texts play with them, in the order queued, in one
// dialog run: a model chosen and Apply clicked between edits; cell reads note what the table shows
// at that moment.
TEST_F(CanvasScriptTest, WidgetStepsAndCellReadsPlayInOrderWithTheClicksAndCellTexts)
{
    OpenQuadrants(800, 600, 8);
    ORV::GCP::CGCPFilter const filter;
    CScriptSuite suite(engine, nullptr, false);
    // Queues a text to be typed into a cell.
    auto const type = [&suite](int row, int column, std::string const& text) {
        suite.Queue(CScriptSuite::SCellText{row, column, text});
    };
    // A cell step without a text is a request to read: the dialog logs what the cell shows at that
    // moment and changes nothing.
    auto const read = [&suite](int row, int column) {
        suite.Queue(CScriptSuite::SCellText{row, column, std::nullopt});
    };
    // A widget step with a text chooses that item, as in the model's list; without one it clicks
    // the widget.
    auto const widget = [&suite](std::string const& name, std::optional<std::string> const& text) {
        suite.Queue(CScriptSuite::SWidgetAnswer{name, text, true});
    };
    // Three pixels not on one line, which is what a linear fit needs to be determined.
    QPoint const pixels[] = {{10, 20}, {700, 30}, {40, 500}};
    for (int row = 0; row < 3; ++row)
    {
        suite.Queue(CScriptSuite::SCanvasClick{"add points", pixels[row].x(), pixels[row].y()});
        // The world position is the pixel with y turned round, (x, -y). A linear model gives that
        // exactly, so the error read before Apply is 0.000.
        type(row, CPointTable::kColumnXWorld, std::to_string(pixels[row].x()));
        type(row, CPointTable::kColumnYWorld, std::to_string(-pixels[row].y()));
        type(row, CPointTable::kColumnUsed, "1");
    }
    widget("transformationComboBox", "Linear");
    read(0, CPointTable::kColumnErrorXY);
    // Apply stores the fit of the three points so far. The fourth point is added after it and
    // takes no part in the stored result.
    widget("buttonApply", std::nullopt);
    // A fourth point 2 world units off the plane of the other three.
    suite.Queue(CScriptSuite::SCanvasClick{"add points", 300, 300});
    // An exact match for pixel (300, 300) would be 300, so x is off by 2 while y is right. Four
    // points for three coefficients then leave an error to be read.
    type(3, CPointTable::kColumnXWorld, "302");
    type(3, CPointTable::kColumnYWorld, "-300");
    type(3, CPointTable::kColumnUsed, "1");
    read(3, CPointTable::kColumnErrorx);
    read(3, CPointTable::kColumnUsed);
    // The table has four rows, 0 to 3, so this read has no cell to look at and is logged as not
    // played.
    read(4, CPointTable::kColumnErrorx);
    // A missing widget and a missing list item are each logged, and the run goes on to its result.
    widget("noSuchButton", std::nullopt);
    widget("transformationComboBox", "Septic");
    suite.Queue(int32_t{QDialog::Rejected});
    ORV::Core::CScriptSuiteBridge::Connect(engine.BasicSuite());
    ORV::Core::CScriptSuiteBridge::TakeAnswers();
    EXPECT_EQ(0u, suite.PendingAnswers());

    ORV::GCP::CGCPDocumentInfo document;
    document.m_geometry = Common::Photoshop::CDocumentGeometry(800, 600, 72);
    document.m_record = m_builder->Record();
    CGCPDialog dialog(Document(), document);
    // Escape cancels, and Cancel after an Apply that stored something accepts what Apply stored:
    // the three points of the first fit, with the model the script chose before Apply.
    EXPECT_EQ(QDialog::Accepted, QtDialogExecWrapper::exec(&dialog));
    ASSERT_TRUE(dialog.GetResult());
    EXPECT_EQ(RezIvur::kLinearPolynomialTransform, dialog.GetResult()->GetModel());
    auto const* table = dialog.findChild<CPointTable*>("m_pointTable");
    ASSERT_NE(nullptr, table);
    ASSERT_EQ(4, table->rowCount());
    // The fit shares the 2 units out among the four points, so the error isn't written here as a
    // number. It is taken from the table and then looked for in the log.
    QString const residual = table->item(3, CPointTable::kColumnErrorx)->text();
    EXPECT_NE(0.0, residual.toDouble());

    QStringList const log = Log();
    QStringList const inOrder = {
        "cell (2, 0) \"1\"",
        "widget transformationComboBox = \"Linear\"",
        "cell (0, 9) reads \"0.000\"",
        "widget buttonApply clicked",
        "canvas add points at (300, 300)",
        "cell (3, 7) reads \"" + residual + "\"",
        "cell (3, 0) reads \"1\"",
        "cell (4, 7) reads: not played",
        "widget noSuchButton clicked: no such widget",
        "widget transformationComboBox = \"Septic\": no such item",
    };
    // Marks how far the log has been searched. Each expected line is looked for after the one
    // found before it, so the order is checked while other lines may lie between.
    qsizetype at = 0;
    for (QString const& line : inOrder)
    {
        while (at < log.size() && !log[at].contains(line))
            ++at;
        if (at < log.size())
            ++at;
        else
        {
            // A line not found is reported together with the whole log, and the search starts over
            // from the top so that the lines after it can still be found.
            ADD_FAILURE() << "not in order: " << line.toStdString() << "\n" << log.join('\n').toStdString();
            at = 0;
        }
    }
}

} // namespace

namespace
{

TEST_F(CanvasViewTest, EachToolHasItsCursorWithItsHotSpot)
{
    OpenQuadrants(400, 300, 8);
    CCanvasView& view = ShowView(QSize(400, 300));
    struct Case
    {
        int mode;
        Qt::CursorShape shape;
        QPoint hotSpot;
    };
    // A bitmap cursor points with its hot spot: the tip of the picture for adding points, near the
    // middle for panning and zooming. The standard shapes bring their own, so theirs is left empty
    // and isn't checked.
    Case const cases[] = {
        {CCanvasView::kModeAddPoints, Qt::BitmapCursor, {1, 15}}, {CCanvasView::kModePan, Qt::BitmapCursor, {7, 7}},
        {CCanvasView::kModeSelect, Qt::PointingHandCursor, {}},   {CCanvasView::kModeZoomIn, Qt::BitmapCursor, {6, 6}},
        {CCanvasView::kModeZoomOut, Qt::BitmapCursor, {6, 6}},    {CCanvasView::kModeNone, Qt::ArrowCursor, {}},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "tool " << c.mode);
        view.SetMode(c.mode);
        QCursor const cursor = view.viewport()->cursor();
        EXPECT_EQ(c.shape, cursor.shape());
        if (c.shape == Qt::BitmapCursor)
        {
            EXPECT_EQ(c.hotSpot, cursor.hotSpot());
            EXPECT_EQ(QSize(16, 16), cursor.pixmap().size());
        }
    }
    view.SetMode(CCanvasView::kModeZoomIn);
    Click(At(QPoint(200, 150)));
    // The widget's cursor follows the tool at once, whereas the editor's is set when the tool is
    // used, so the click comes first.
    EXPECT_EQ(CCanvasView::kHostZoomInCursor, engine.CursorName());
    view.SetMode(CCanvasView::kModePan);
    // Both positions are worked out before the drag starts. After one zoom around (200, 150) the
    // region still holds both pixels, so both are on the canvas.
    Drag(At(QPoint(200, 150)), At(QPoint(150, 100)));
    EXPECT_EQ(CCanvasView::kHostHandCursor, engine.CursorName());
    m_view->resize(420, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(CCanvasView::kHostArrowCursor, engine.CursorName()) << "a resize sets the arrow";
}

TEST_F(CanvasViewTest, AFitBeforeTheViewHasRoomChangesNothingUntilTheFirstResize)
{
    OpenQuadrants(400, 300, 8);
    engine.ChannelPorts().ClearReads();
    // Set up by hand because ShowView gives the view a size straight away, and this test needs the
    // time before that.
    m_view = std::make_unique<CRasterViewWidget>();
    m_view->SetPSImageRect(Document());
    m_view->SetFilterRecord(m_builder->Record());
    m_view->LoadImage(new QImage(1, 1, QImage::Format_RGB32), false);
    // With no room there is nothing to fit into, so this call must not read pixels or mark the
    // image as ready.
    m_view->ZoomImageToPage();
    EXPECT_FALSE(View().IsImageInitialized());
    EXPECT_TRUE(Reads().empty());
    // The first real size does the fit that couldn't be done before. It has the document's
    // proportions, 4 to 3, so the canvas fills it exactly.
    m_view->resize(200, 150);
    m_view->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(View().IsImageInitialized());
    EXPECT_EQ(QSize(200, 150), View().size());
    EXPECT_FALSE(Reads().empty());
}

TEST_F(CanvasViewTest, AResizeWhileZoomedKeepsTheZoomAndFillsTheNewRoom)
{
    OpenQuadrants(1600, 1200, 8);
    CCanvasView& view = ShowView(QSize(400, 300));
    ZoomInAt(QPoint(800, 600), 2);
    double sx = 0, sy = 0;
    view.GetScaleFactor(sx, sy);
    // Taken before the resize, as the middle around which the region should grow.
    QPoint const centre = view.GetShownRegion().center();
    m_view->resize(600, 400);
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.IsZoomed());
    EXPECT_EQ(2, view.GetZoomLevel());
    // The new room is 3 to 2 while the document is 4 to 3. A fitted picture would leave a strip
    // free, but a zoomed one shows more of the document instead.
    EXPECT_EQ(QSize(600, 400), view.size()) << "the canvas fills the room along both axes";
    double nsx = 0, nsy = 0;
    view.GetScaleFactor(nsx, nsy);
    // The region is made of whole document pixels, so the scale can't be kept to the last digit.
    // Five per cent is far less than the factor of two of a zoom step.
    EXPECT_NEAR(sx, nsx, 0.05 * sx) << "the same zoom";
    // Near the middle of the document the region can grow about evenly on both sides. The
    // allowance is 80 columns here and 60 rows below.
    EXPECT_NEAR(centre.x(), view.GetShownRegion().center().x(), 0.05 * 1600);
    EXPECT_NEAR(centre.y(), view.GetShownRegion().center().y(), 0.05 * 1200);
}

} // namespace
