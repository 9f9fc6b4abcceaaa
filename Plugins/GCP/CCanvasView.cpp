/*
 * Shows a region of the document as a scaled preview, with control point markers on top, and turns
 * mouse input into zooming, panning, selecting and adding points according to the mode. The scene
 * rectangle is the canvas size; the scales, the image origin and the shown region tie it to
 * document pixels and have to change together. Zooming sets new scales, whereas scrolling and
 * panning keep them and go through DrawNewImage. Markers are placed anew from their normalised
 * positions after a change of region. Signals carry the centre and the point changes out, and the
 * On... slots take them in.
 */
#include "Plugins/GCP/CCanvasView.h"

#include "Common/Code/General/CExceptionQTSignalConnectionFailed.h"
#include "Common/Code/Photoshop/CPSSuites.h"
#include "Common/Code/Photoshop/CPixmap.h"
#include "Common/Code/Photoshop/CReadChannelDesc.h"
#include "Core/Geo/CGeoreferenceInfo.h"
#include "Platform/Photoshop/PIFilter.h"
#include "Plugins/GCP/CCanvasPoint.h"
#include "Plugins/GCP/CCanvasRectangle.h"
#include "Plugins/GCP/CGCPDialog.h"
#include "Plugins/GCP/CPointTable.h"

#include <QColor>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace ORV::GCP
{

namespace
{
// Cuts toward zero, so 2.9 gives 2 and -0.9 gives 0; it is not a floor for negative values.
int Trunc(double value)
{
    return static_cast<int>(value);
}

// Two lightenings of 150 %, fully opaque.
QRgb Lightened(QRgb pixel)
{
    // Each step multiplies the brightness by 1.5, so 100 becomes 150 and then 225, while black
    // stays black and white stays white.
    QColor const colour = QColor::fromRgb(pixel).lighter(150).lighter(150);
    return qRgb(colour.red(), colour.green(), colour.blue());
}

// The part of the target that the part of source inside the document fills.
QRect TargetOfInside(QRect const& source, QRect const& inside, QRect const& target)
{
    // The edges are inclusive, so the far ones are scaled as one past the end and then stepped
    // back. With source columns -10 to 89, inside 0 to 89 and a target 50 wide, the scale is 0.5
    // and the part runs from round(10 * 0.5) = 5 to round(100 * 0.5) - 1 = 49.
    double const sx = static_cast<double>(target.width()) / source.width();
    double const sy = static_cast<double>(target.height()) / source.height();
    int const left = target.left() + static_cast<int>(std::lround((inside.left() - source.left()) * sx));
    int const top = target.top() + static_cast<int>(std::lround((inside.top() - source.top()) * sy));
    int const right = target.left() + static_cast<int>(std::lround((inside.right() + 1 - source.left()) * sx)) - 1;
    int const bottom = target.top() + static_cast<int>(std::lround((inside.bottom() + 1 - source.top()) * sy)) - 1;
    return QRect(QPoint(left, top), QPoint(right, bottom)).intersected(target);
}

// The fields run top, left, bottom, right, unlike the left, top order of QRect. Bottom and right
// go over as the last row and column, not one past them.
VRect HostRect(QRect const& rect)
{
    return VRect{rect.top(), rect.left(), rect.bottom(), rect.right()};
}
} // namespace

CCanvasView::CCanvasView(QGraphicsScene* canvas, QWidget* parent) : QGraphicsView(canvas, parent)
{
    setFrameStyle(QFrame::NoFrame);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    // The view's own scroll bars stay off because the scene is just as large as the canvas. Moving
    // over the document means reading another region into the preview, which the two separate bars
    // below drive.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, moves would arrive only while a button is down, and mouseMoveEvent could
    // not report the document pixel under a hovering pointer.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    canvas->setSceneRect(0, 0, 0, 0);

    // The bars become children of the parent, not of this view, so they can lie beside a canvas
    // smaller than the room. Without a parent they get no layout.
    QWidget* const owner = parent;
    m_horizontalBar = new QScrollBar(Qt::Horizontal, owner);
    m_horizontalBar->setObjectName(QStringLiteral("horizontalBar"));
    m_verticalBar = new QScrollBar(Qt::Vertical, owner);
    m_verticalBar->setObjectName(QStringLiteral("verticalBar"));
    m_horizontalBar->hide();
    m_verticalBar->hide();
    if (owner)
    {
        auto* rows = new QVBoxLayout(owner);
        rows->setContentsMargins(0, 0, 0, 0);
        auto* top = new QHBoxLayout;
        top->addStretch(1);
        top->addWidget(m_verticalBar);
        rows->addLayout(top);
        rows->addWidget(m_horizontalBar);
    }

    bool ok = true;
    auto const check = [&ok](QMetaObject::Connection const& connection) { ok = ok && static_cast<bool>(connection); };
    // Both signals of a bar lead to the same slot, so one slider movement may arrive twice. That
    // does no harm to the position, because the slot works out the region from the bar's value and
    // the fixed m_scrollBase instead of adding to the shown region.
    check(connect(m_horizontalBar, &QScrollBar::valueChanged, this, &CCanvasView::HorizontalScroll));
    check(connect(m_horizontalBar, &QScrollBar::sliderMoved, this, &CCanvasView::HorizontalScroll));
    check(connect(m_verticalBar, &QScrollBar::valueChanged, this, &CCanvasView::VerticalScroll));
    check(connect(m_verticalBar, &QScrollBar::sliderMoved, this, &CCanvasView::VerticalScroll));
    if (!ok)
        throw Common::CExceptionQTSignalConnectionFailed("GCP/CCanvasView", __LINE__);
}

// The bars belong to the parent widget and would outlive the view if it went alone. Deleting them
// takes them out of the parent's child list, so the parent does not delete them a second time.
CCanvasView::~CCanvasView()
{
    delete m_horizontalBar;
    delete m_verticalBar;
}

// Items come bottom to top, so the last match is the topmost one. The cast is unchecked: T must be
// the class that carries this type code, CCanvasPoint for kMarker and CCanvasRectangle for the
// other codes.
template <class T> T* CCanvasView::LastItemOf(int type) const
{
    T* found = nullptr;
    for (QGraphicsItem* item : scene()->items(Qt::AscendingOrder))
        if (item->type() == type)
            found = static_cast<T*>(item);
    return found;
}

// Returns the lowest match in the stacking order, or null when the scene holds none. The cast
// rests on the same pairing of type code and class as in LastItemOf.
template <class T> T* CCanvasView::FirstItemOf(int type) const
{
    for (QGraphicsItem* item : scene()->items(Qt::AscendingOrder))
        if (item->type() == type)
            return static_cast<T*>(item);
    return nullptr;
}

CCanvasRectangle* CCanvasView::GetFrame() const
{
    return LastItemOf<CCanvasRectangle>(CCanvasRectangle::kFrame);
}

CCanvasRectangle* CCanvasView::GetShade() const
{
    return LastItemOf<CCanvasRectangle>(CCanvasRectangle::kShade);
}

// Takes a canvas position and gives the topmost item first. OnSelect depends on that order to meet
// markers before the preview beneath them.
QList<QGraphicsItem*> CCanvasView::ItemsAt(QPoint const& point) const
{
    return scene()->items(QPointF(point), Qt::IntersectsItemShape, Qt::DescendingOrder);
}

QSize CCanvasView::CanvasSize() const
{
    return scene()->sceneRect().size().toSize();
}

// The scene rectangle set here is what CanvasSize() reads back, so marker placement must wait
// until it has run. The view is then centred in its room: a canvas 400 wide in a room of 500 is
// moved to x 50.
void CCanvasView::ResizeCanvas(QSize const& size)
{
    scene()->setSceneRect(0, 0, size.width(), size.height());
    resize(size);
    move(Trunc((m_viewRect.width() - size.width()) * 0.5), Trunc((m_viewRect.height() - size.height()) * 0.5));
}

// Gives a snapshot by value. It has to be taken again after the scales, the origin or the canvas
// size change, since a copy made earlier keeps the old numbers.
CCanvasGeometry::SView CCanvasView::Geometry() const
{
    CCanvasGeometry::SView view;
    view.document = m_psImageRect;
    view.viewRect = m_viewRect;
    view.previousViewRect = m_previousViewRect;
    view.scaleX = m_scaleX;
    view.scaleY = m_scaleY;
    view.origin = m_imageOrigin;
    view.canvas = CanvasSize();
    view.overview = m_mode == kModeOverview;
    return view;
}

QList<CCanvasPoint*> CCanvasView::GetMarkers() const
{
    QList<CCanvasPoint*> markers;
    for (QGraphicsItem* item : scene()->items(Qt::AscendingOrder))
        if (item->type() == CCanvasRectangle::kMarker)
            markers.append(static_cast<CCanvasPoint*>(item));
    return markers;
}

QPoint CCanvasView::CanvasPositionOf(QPoint const& documentPixel) const
{
    QSize const canvas = CanvasSize();
    if (canvas.isEmpty())
        return kNotOnCanvas;
    // The middle of the run of canvas pixels whose document pixel is the one asked for.
    auto const along = [](int pixel, int origin, double scale, int length) {
        // Zoomed in, several canvas pixels share a document pixel: with scale 0.25 and origin 10,
        // pixel 12 is shown at 8 to 11, and the middle is (8 + 11) / 2 = 9. The test repeats the
        // truncation used for reading positions, so the result maps back to the same pixel.
        int first = -1, last = -1;
        for (int c = 0; c < length; ++c)
            if (Trunc(c * scale) + origin == pixel)
            {
                if (first < 0)
                    first = c;
                last = c;
            }
        if (first >= 0)
            return (first + last) / 2;
        // A canvas pixel covers more than one document pixel: the one that starts nearest.
        int const nearest = Trunc((pixel - origin + 0.5) / scale);
        return nearest >= 0 && nearest < length ? nearest : -1;
    };
    int const x = along(documentPixel.x(), m_imageOrigin.x(), m_scaleX, canvas.width());
    int const y = along(documentPixel.y(), m_imageOrigin.y(), m_scaleY, canvas.height());
    if (x < 0 || y < 0)
        return kNotOnCanvas;
    return QPoint(x, y);
}

// Switches the tool and the cursor that goes with it. Entering the add mode first drops the
// selection here and in the table, and entering the overview mode creates or resizes the frame.
// The marquee mode has no case of its own and gets the arrow.
void CCanvasView::SetMode(int mode)
{
    if (mode == kModeAddPoints)
        DeselectAllPoints();
    m_mode = mode;
    switch (mode)
    {
    case kModeAddPoints:
        SetPictureCursor("curDrawPoint.png", 1, 15);
        break;
    case kModeOverview:
        DrawInitialRect();
        break;
    case kModePan:
        SetPictureCursor("curPan.png", 7, 7);
        break;
    case kModeSelect:
        viewport()->setCursor(Qt::PointingHandCursor);
        break;
    case kModeZoomIn:
        SetPictureCursor("curMagnifyIn.png", 6, 6);
        break;
    case kModeZoomOut:
        SetPictureCursor("curMagnifyOut.png", 6, 6);
        break;
    default:
        viewport()->setCursor(Qt::ArrowCursor);
        break;
    }
}

// The hot spot is given in pixels of the picture. A picture that cannot be loaded falls back to
// the arrow, so the tool stays usable.
void CCanvasView::SetPictureCursor(char const* picture, int hotX, int hotY)
{
    Common::Raster::CPixmap const pixmap(picture, Common::Raster::CPixmap::eResourceFile);
    if (pixmap.isNull())
        viewport()->setCursor(Qt::ArrowCursor);
    else
        viewport()->setCursor(QCursor(pixmap, hotX, hotY));
}

void CCanvasView::SetHostCursor(char const* name)
{
    // Both the hook table and its entry may be null, and then the host cursor is left as it is.
    if (sPSUIHooks != nullptr && sPSUIHooks->SetCursor != nullptr)
        sPSUIHooks->SetCursor(name);
}

void CCanvasView::SetGeoReference(Core::Geo::CGeoreferenceInfo& info)
{
    // Only the address is kept, so info must live as long as this view may still build point
    // records.
    m_georeference = &info;
    m_hasGeoreference = true;
}

void CCanvasView::SetScaleFactor(double sx, double sy)
{
    m_scaleX = sx;
    m_scaleY = sy;
}

void CCanvasView::GetScaleFactor(double& sx, double& sy) const
{
    sx = m_scaleX;
    sy = m_scaleY;
}

// The image belongs to the preview item. LoadPreview replaces it, so the pointer must not be used
// after a redraw; copy the size first if it is needed later.
QImage* CCanvasView::GetImage() const
{
    CCanvasRectangle const* preview = FirstItemOf<CCanvasRectangle>(CCanvasRectangle::kPreview);
    return preview ? preview->GetImage() : nullptr;
}

// Reads the source region from the document, scaled to the target's size, into a new image that
// the caller owns. The image is at least one pixel in each direction and starts out white, so a
// missing record, a region outside the document or planes that cannot be read give a white image
// and not null.
QImage* CCanvasView::GetPSImage(QRect const& source, QRect const& target) const
{
    auto image = std::make_unique<QImage>(std::max(1, target.width()), std::max(1, target.height()),
                                          QImage::Format_RGB32);
    image->fill(qRgb(255, 255, 255));
    ReadImageDocumentDesc const* document = m_record ? m_record->documentInfo : nullptr;
    QRect const documentRect(QPoint(Trunc(m_psImageRect.left), Trunc(m_psImageRect.top)),
                             QPoint(Trunc(m_psImageRect.right), Trunc(m_psImageRect.bottom)));
    QRect const inside = source.intersected(documentRect);
    if (!document || !document->mergedCompositeChannels || inside.isEmpty() || source.isEmpty() || target.isEmpty())
        return image.release();
    // Only the part of the region inside the document is read, into the matching part of the
    // target; the rest stays white.
    QRect const into = TargetOfInside(source, inside, QRect(QPoint(0, 0), image->size()));
    if (into.isEmpty())
        return image.release();

    using Common::Photoshop::CReadChannelDesc;
    VRect const from = HostRect(inside);
    VRect const to = HostRect(QRect(QPoint(0, 0), into.size()));
    CReadChannelDesc colours(document->mergedCompositeChannels);
    colours.ReadScaledPixels(from, to, 8, true, true);
    std::unique_ptr<CReadChannelDesc> transparency;
    if (document->mergedTransparency)
    {
        transparency = std::make_unique<CReadChannelDesc>(document->mergedTransparency);
        transparency->ReadScaledPixels(from, to, 8, false, true);
    }
    unsigned char* planes[4] = {nullptr, nullptr, nullptr, nullptr};
    colours.GetPixelsPlanes(planes, CReadChannelDesc::kRGB);
    unsigned char* alpha = nullptr;
    if (transparency)
        transparency->GetPixelsPlanes(&alpha, CReadChannelDesc::kTransparency);
    // The buffers are unlocked on this early way out as well as after the copy, because the planes
    // point into them.
    if (planes[0] == nullptr)
    {
        colours.UnlockPixelsBuffer();
        if (transparency)
            transparency->UnlockPixelsBuffer();
        return image.release();
    }
    // A buffer of one plane is grey.
    unsigned char const* green = planes[1] ? planes[1] : planes[0];
    unsigned char const* blue = planes[2] ? planes[2] : planes[0];
    // The index runs on across the rows without padding, so it relies on planes holding exactly
    // the width of into per row. The scan line of the image, in contrast, is looked up for each
    // row.
    std::size_t index = 0;
    for (int row = 0; row < into.height(); ++row)
    {
        auto* line = reinterpret_cast<QRgb*>(image->scanLine(into.top() + row)) + into.left();
        // Transparency is not blended: a pixel with alpha 0 turns white, and one with another
        // alpha value shows its full colour.
        for (int column = 0; column < into.width(); ++column, ++index)
            line[column] = (alpha == nullptr || alpha[index] != 0)
                               ? qRgb(planes[0][index], green[index], blue[index])
                               : qRgb(255, 255, 255);
    }
    colours.UnlockPixelsBuffer();
    if (transparency)
        transparency->UnlockPixelsBuffer();
    // Lightening covers the border outside the document too, which stays white.
    if (m_lightenPreview)
        for (int row = 0; row < image->height(); ++row)
        {
            auto* line = reinterpret_cast<QRgb*>(image->scanLine(row));
            for (int column = 0; column < image->width(); ++column)
                line[column] = Lightened(line[column]);
        }
    return image.release();
}

// GetPSImage is called for each preview item, so each one takes over an image of its own and
// deletes its former one.
void CCanvasView::LoadPreview(QRect const& region, QRect const& target)
{
    for (QGraphicsItem* item : scene()->items(Qt::AscendingOrder))
        if (item->type() == CCanvasRectangle::kPreview)
            static_cast<CCanvasRectangle*>(item)->LoadImage(GetPSImage(region, target));
}

// Picks the new region for the kind of zoom, fits a target canvas to it and then updates the
// scales, bars, preview, canvas size and markers in that order. The callers set m_zoomLevel,
// m_zoomed and, where it matters, m_clickPoint beforehand. An early return draws nothing and emits
// no signal.
void CCanvasView::ZoomImage(ZoomType type)
{
    CCanvasGeometry::SView const view = Geometry();
    int canvasWidth = view.canvas.width();
    int canvasHeight = view.canvas.height();
    // The document region shown now, with inclusive edges: a canvas 400 wide at scale 0.5 from
    // origin 100 ends at 200 + 100 - 1 = 299.
    QRect const current(m_imageOrigin, QPoint(Trunc(canvasWidth * m_scaleX + m_imageOrigin.x()) - 1,
                                              Trunc(canvasHeight * m_scaleY + m_imageOrigin.y()) - 1));
    // The centre must be worked out with the old scales and origin, because the click was made on
    // the old picture. It is emitted at the end, after these have been replaced.
    QPointF const centre = CCanvasGeometry::NormalizePoint(view, m_clickPoint);
    int const wi = Trunc(view.DocumentWidth());
    int const hi = Trunc(view.DocumentHeight());
    QRect const document(QPoint(Trunc(m_psImageRect.left), Trunc(m_psImageRect.top)),
                         QPoint(Trunc(m_psImageRect.right), Trunc(m_psImageRect.bottom)));
    QRect region;
    switch (type)
    {
    case kZoomIn:
    {
        CCanvasGeometry::SZoomIn const zoom = CCanvasGeometry::CalculateZoomInBounds(view, m_clickPoint, current);
        // The callers raise the level before they call, so a refused step is taken back here to
        // keep the count of zoom steps right.
        if (zoom.refused)
            --m_zoomLevel;
        region = zoom.region;
        if (region.width() < 2 || region.height() < 2)
            return;
        break;
    }
    case kZoomOut:
        region = CCanvasGeometry::CalculateZoomOutBounds(view, m_clickPoint, current);
        break;
    case kZoomToPage:
        region = document;
        break;
    case kZoomResize:
        if (m_zoomed)
        {
            region = CCanvasGeometry::CalculateResizeBounds(view, m_clickPoint, current);
            bool fills = true;
            // A region narrower than the document can use the full width of the view. One that
            // covers the width but not the height is set to the document's columns. If it covers
            // both, nothing is left to zoom, so the view leaves the zoomed state and returns to
            // the region it showed before.
            if (wi > region.width())
                canvasWidth = m_viewRect.width();
            else if (hi > region.height())
            {
                region.setLeft(document.left());
                region.setRight(document.right());
            }
            else
            {
                region = m_shownRegion;
                m_zoomed = false;
                fills = false;
            }
            if (fills)
            {
                // The same choice for the height: use the full room while rows remain outside the
                // region, otherwise take exactly the document's rows.
                if (hi > region.height())
                    canvasHeight = m_viewRect.height();
                else
                {
                    region.setTop(document.top());
                    region.setBottom(document.bottom());
                }
            }
        }
        else
            region = m_shownRegion;
        break;
    }
    // The whole page is excepted because its region must remain the document; widening it to the
    // room would break the fit made by PreserveAspectRatio.
    if (type != kZoomToPage)
        CCanvasGeometry::MaximizeImageSize(view, canvasWidth, canvasHeight, region);
    QRect const target = m_zoomed ? QRect(0, 0, canvasWidth, canvasHeight)
                                  : CCanvasGeometry::PreserveAspectRatio(m_viewRect, m_psImageRect);
    // Until the view has room there is nothing to fit into.
    if (target.width() <= 0 || target.height() <= 0 || region.width() <= 0 || region.height() <= 0)
        return;
    if (type == kZoomToPage)
        m_imageOrigin = QPoint(0, 0);
    // Scales are document pixels per canvas pixel, so a region 200 wide on a target 400 wide gives
    // 0.5, and smaller numbers mean a closer view.
    m_scaleX = static_cast<double>(region.width()) / target.width();
    m_scaleY = static_cast<double>(region.height()) / target.height();
    m_imageOrigin = region.topLeft();
    // The bars are worked out from the new scales and origin, so those are set first. The scene
    // still has its old size at this point, which is why the target size is passed along.
    SetScrollbars(target.width(), target.height(), m_zoomed);
    m_shownRegion = region;
    LoadPreview(region, target);
    ResizeCanvas(target.size());
    m_previousViewRect = m_viewRect;
    // SetScrollbars has put the bars to 0, and the base is the region that belongs to 0. The two
    // must be renewed together or the next scroll would jump.
    m_scrollBase = region;
    RepositionGCPPoints();
    emit CenterPointChanged(centre.x(), centre.y(), m_scrollBase, m_zoomed);
}

// Zooms around the last click point. The zoomed state must be set before ZoomImage, which
// otherwise would fit the region into the whole-page target.
void CCanvasView::OnZoomIn()
{
    ++m_zoomLevel;
    m_zoomed = true;
    ZoomImage(kZoomIn);
}

// Goes down one level: from 2 to 1 the view stays zoomed, while from 1 to 0 it returns to the
// whole page. The level does not fall below 0, so further calls show the page again.
void CCanvasView::OnZoomOut()
{
    --m_zoomLevel;
    if (m_zoomLevel < 1)
    {
        m_zoomLevel = 0;
        m_zoomed = false;
        ZoomImage(kZoomToPage);
    }
    else
        ZoomImage(kZoomOut);
}

// With keepZoom the region is fitted again to a changed room, around the middle of the canvas,
// which also becomes the click point for later zooms. Without it the level is reset and the whole
// document is shown.
void CCanvasView::OnZoomToPage(bool keepZoom)
{
    if (keepZoom)
    {
        QSize const canvas = CanvasSize();
        m_clickPoint = QPoint(canvas.width() / 2, canvas.height() / 2);
        ZoomImage(kZoomResize);
    }
    else
    {
        m_zoomed = false;
        m_zoomLevel = 0;
        ZoomImage(kZoomToPage);
    }
    m_panDelta = QPoint(0, 0);
}

void CCanvasView::SetScrollbars(int canvasWidth, int canvasHeight, bool zoomed)
{
    // Setting a range or a value would emit valueChanged and draw through the scroll slots, with a
    // base that may be out of date. The blockers hold the signals back until the method returns.
    QSignalBlocker const quietHorizontal(m_horizontalBar);
    QSignalBlocker const quietVertical(m_verticalBar);
    if (!zoomed)
    {
        m_horizontalBar->hide();
        m_verticalBar->hide();
        return;
    }
    CCanvasGeometry::SView view = Geometry();
    // The snapshot still has the size of the present scene, so it is replaced with the size the
    // canvas is about to have.
    view.canvas = QSize(canvasWidth, canvasHeight);
    // Both axes are decided before either range is made, because each range also depends on
    // whether the other bar is needed.
    bool const horizontal = CCanvasGeometry::ScrollsHorizontally(view);
    bool const vertical = CCanvasGeometry::ScrollsVertically(view);
    auto const apply = [](QScrollBar* bar, CCanvasGeometry::SScrollRange const& range) {
        if (!range.shown)
        {
            bar->hide();
            return;
        }
        bar->setRange(range.minimum, range.maximum);
        bar->setValue(0);
        bar->show();
        bar->raise();
    };
    apply(m_horizontalBar, CCanvasGeometry::HorizontalRange(view, vertical));
    apply(m_verticalBar, CCanvasGeometry::VerticalRange(view, horizontal));
}

// The value counts document pixels from m_scrollBase, not from the region shown last: base left
// 100 and value 20 give left 120, however often it is called. Top and bottom come from the shown
// region, which keeps what the vertical bar has moved.
void CCanvasView::HorizontalScroll(int value)
{
    DrawNewImage(QRect(QPoint(m_scrollBase.left() + value, m_shownRegion.top()),
                       QPoint(m_scrollBase.right() + value, m_shownRegion.bottom())),
                 true, false);
}

void CCanvasView::VerticalScroll(int value)
{
    DrawNewImage(QRect(QPoint(m_shownRegion.left(), m_scrollBase.top() + value),
                       QPoint(m_shownRegion.right(), m_scrollBase.bottom() + value)),
                 true, false);
}

// Shows another region at the present scales and canvas size, so the region should have the extent
// the canvas already covers. It leaves the scroll bars and m_scrollBase to the caller.
void CCanvasView::DrawNewImage(QRect const& region, bool emitCentre, bool checkBounds)
{
    // A region past the document is dropped here, not pushed back inside.
    if (checkBounds && (region.bottom() > m_psImageRect.bottom || region.right() > m_psImageRect.right ||
                        region.top() < m_psImageRect.top || region.left() < m_psImageRect.left))
        return;
    m_imageOrigin = region.topLeft();
    QSize const canvas = CanvasSize();
    QRect const target(0, 0, canvas.width(), canvas.height());
    LoadPreview(region, target);
    m_shownRegion = region;
    RepositionGCPPoints();
    if (emitCentre)
    {
        // The new origin is already stored, so the centre belongs to the region just drawn, unlike
        // in ZoomImage.
        QPointF const centre = CCanvasGeometry::NormalizePoint(Geometry(), target.center());
        emit CenterPointChanged(centre.x(), centre.y(), m_shownRegion, true);
    }
    scene()->update();
}

QPoint CCanvasView::Margins() const
{
    // The vertical bar takes room at the right and thus gives the horizontal margin, and the other
    // way round. At scale 2 the margin is 2 * 15 = 30 document pixels. isHidden() asks for the
    // bar's own state and does not depend on whether the parent is on screen.
    return QPoint(m_verticalBar->isHidden() ? 0 : CCanvasGeometry::Margin(m_scaleX),
                  m_horizontalBar->isHidden() ? 0 : CCanvasGeometry::Margin(m_scaleY));
}

// The preview under the click serves as the drag item, which is what lets mouseMoveEvent pan. Left
// null, as when the view is not zoomed, later moves only report the position.
void CCanvasView::OnPan(bool zoomed)
{
    m_dragItem = nullptr;
    if (!zoomed)
        return;
    for (QGraphicsItem* item : ItemsAt(m_clickPoint))
        if (item->type() == CCanvasRectangle::kPreview)
        {
            m_dragItem = item;
            break;
        }
    m_lastMovePoint = m_clickPoint;
}

void CCanvasView::UpdateImagePosition(QPoint const& point)
{
    QImage const* image = GetImage();
    if (!image)
        return;
    // The drag is measured from the press and the part already applied is subtracted, so rounding
    // does not add up. At scale 0.5, drags of 1, 2 and 3 canvas pixels give totals of 1, 1 and 2,
    // hence steps of 1, 0 and 1.
    QPoint const drag(Trunc((point.x() - m_clickPoint.x()) * m_scaleX + 0.5),
                      Trunc((point.y() - m_clickPoint.y()) * m_scaleY + 0.5));
    QPoint const step = drag - m_panDelta;
    QRect const current(m_imageOrigin, QPoint(Trunc(image->width() * m_scaleX) + m_imageOrigin.x() - 1,
                                              Trunc(image->height() * m_scaleY) + m_imageOrigin.y() - 1));
    bool const bothBars = !m_horizontalBar->isHidden() && !m_verticalBar->isHidden();
    QPoint const margins = bothBars ? QPoint(CCanvasGeometry::Margin(m_scaleX), CCanvasGeometry::Margin(m_scaleY))
                                    : QPoint(0, 0);
    DrawNewImage(CCanvasGeometry::PanRegion(m_psImageRect, current, step, drag, margins), true, false);
    m_panDelta += step;
    {
        // The picture follows the pointer, so a drag to the right lowers the bar's value. The bar
        // is moved quietly, since its signal would draw the region a second time from the scroll
        // base.
        QSignalBlocker const quiet(m_horizontalBar);
        m_horizontalBar->setValue(m_horizontalBar->value() - step.x());
    }
    {
        QSignalBlocker const quiet(m_verticalBar);
        m_verticalBar->setValue(m_verticalBar->value() - step.y());
    }
    viewport()->setCursor(Qt::PointingHandCursor);
}

// With document true this is the whole document in canvas pixels, which may reach beyond the
// canvas and limits marker drags. Otherwise it is the visible part of the preview, which limits
// the marquee, or a null rectangle when there is no preview.
QRect CCanvasView::GetBoundingRect(bool document) const
{
    if (document)
        return CCanvasGeometry::DocumentOnCanvas(Geometry());
    CCanvasRectangle const* preview = FirstItemOf<CCanvasRectangle>(CCanvasRectangle::kPreview);
    if (!preview)
        return QRect();
    QRect const item(Trunc(preview->x()), Trunc(preview->y()), Trunc(preview->rect().width()),
                     Trunc(preview->rect().height()));
    return item.intersected(rect());
}

void CCanvasView::mousePressEvent(QMouseEvent* event)
{
    // Stored in canvas pixels before the mode is looked at, because the handlers below read the
    // click from this member and not from the event.
    m_clickPoint = mapToScene(event->position().toPoint()).toPoint();
    setFocus();
    switch (m_mode)
    {
    case kModeAddPoints:
        OnAddPoints();
        break;
    case kModeOverview:
        if (m_zoomed)
            OnUpdateViewPort();
        SetHostCursor(kHostArrowCursor);
        break;
    case kModePan:
        OnPan(m_zoomed);
        break;
    case kModeSelect:
        OnSelect(event->modifiers().testFlag(Qt::ControlModifier));
        break;
    case kModeZoomIn:
        ++m_zoomLevel;
        m_zoomed = true;
        ZoomImage(kZoomIn);
        SetPictureCursor("curMagnifyIn.png", 6, 6);
        SetHostCursor(kHostZoomInCursor);
        break;
    case kModeZoomOut:
        if (m_zoomed)
            OnZoomOut();
        SetPictureCursor("curMagnifyOut.png", 6, 6);
        SetHostCursor(kHostZoomOutCursor);
        break;
    default:
        break;
    }
    event->accept();
}

void CCanvasView::mouseMoveEvent(QMouseEvent* event)
{
    QPoint const point = mapToScene(event->position().toPoint()).toPoint();
    // A drag needs both the left button and an item picked at the press. Other moves count as
    // hovering and report the document pixel.
    if (event->buttons().testFlag(Qt::LeftButton) && m_dragItem)
    {
        switch (m_mode)
        {
        case kModeSelect:
            UpdatePointPosition(point);
            break;
        case kModeMarquee:
            UpdateSelectionMarquee(point);
            viewport()->setCursor(Qt::PointingHandCursor);
            break;
        case kModePan:
            UpdateImagePosition(point);
            SetPictureCursor("curPan.png", 7, 7);
            SetHostCursor(kHostHandCursor);
            break;
        default:
            break;
        }
    }
    else
        emit MouseMove(CCanvasGeometry::DocumentPixel(Geometry(), point));
    // This has to follow the handlers, as UpdatePointPosition takes its step from the point of the
    // previous move.
    m_lastMovePoint = point;
    event->accept();
}

void CCanvasView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_mode == kModeMarquee)
        EndMarquee();
    else if (m_mode == kModeSelect)
        RepositionGCPPoints();
    m_panDelta = QPoint(0, 0);
    event->accept();
}

void CCanvasView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A second press of a double click acts as a press of its own.
    mousePressEvent(event);
}

void CCanvasView::wheelEvent(QWheelEvent* event)
{
    // The region moves with the tools and scroll bars only.
    event->ignore();
}

void CCanvasView::CleanUp()
{
    // The items are about to be deleted, so the drag pointer is dropped first.
    m_dragItem = nullptr;
    // The scene searches its lists for each item that goes: its index (cleared first when all go at
    // once) and the items still waiting for the polish it has queued, which runs first here.
    QCoreApplication::sendPostedEvents(scene(), QEvent::MetaCall);
    scene()->clear();
}

// Markers and selection.

CPointTable* CCanvasView::GetPointTable()
{
    // The table is looked for by walking up the parents to the dialog and is then remembered. The
    // result is null outside such a dialog, so callers must test it; a failed search is repeated
    // on the next call.
    if (m_cachedPointTable)
        return m_cachedPointTable;
    for (QObject* owner = parent(); owner; owner = owner->parent())
        if (auto* dialog = qobject_cast<CGCPDialog*>(owner))
        {
            m_cachedPointTable = dialog->findChild<CPointTable*>();
            return m_cachedPointTable;
        }
    return nullptr;
}

// Builds a record from a canvas position. The fractions keep the position within the document
// pixel, whereas the world coordinates come from the truncated pixel and are filled only with a
// georeference. The key, the used state and the marker are left to the caller.
PointInfo CCanvasView::RecordOf(QPointF const& centre) const
{
    CCanvasGeometry::SView const view = Geometry();
    PointInfo record;
    QPointF const normalized = CCanvasGeometry::NormalizePoint(view, centre);
    record.m_normalizedX = normalized.x();
    record.m_normalizedY = normalized.y();
    record.m_pixel = CCanvasGeometry::DocumentPixel(view, centre);
    if (m_hasGeoreference && m_georeference)
        record.m_world = m_georeference->Page2World(Common::CVertex<double>(record.m_pixel.x(), record.m_pixel.y()));
    return record;
}

void CCanvasView::OnAddPoints()
{
    QPointF const click(m_clickPoint);
    auto* marker = new CCanvasPoint(click.x(), click.y(), m_hasGeoreference, true);
    scene()->addItem(marker);
    PointInfo record = RecordOf(click);
    record.m_canvasPoint = marker;
    marker->SetNormalizedPosition(record.m_normalizedX, record.m_normalizedY);
    // The constructor centred the marker on the click; this moves it to the centre of the document
    // pixel and needs the normalised position set just before.
    RepositionGCPPoint(marker);
    scene()->update();
    record.m_key = marker->GetKey();
    record.m_used = m_hasGeoreference;
    // The record lives on the stack, so receivers may use the pointer only while the signal is
    // being delivered and must copy what they keep.
    emit PointAdded(&record, false);
}

// Selects the markers under the click and makes them ready to drag, or starts a marquee when there
// is none.
void CCanvasView::OnSelect(bool addToSelection)
{
    QList<QGraphicsItem*> items = ItemsAt(m_clickPoint);
    for (QGraphicsItem* item : items)
        if (items.size() == 1 || (item->type() == CCanvasRectangle::kMarker && !item->isSelected() && !addToSelection))
        {
            DeselectAllPoints();
            break;
        }
    m_dragItem = nullptr;
    // Deselecting loads other pictures and with them possibly other marker sizes, so the hits are
    // looked up again.
    items = ItemsAt(m_clickPoint);
    bool markerMet = false;
    for (QGraphicsItem* item : items)
    {
        if (item->type() == CCanvasRectangle::kMarker)
        {
            auto* marker = static_cast<CCanvasPoint*>(item);
            SetMode(kModeSelect);
            marker->SetSelected(marker->IsUsed(), true);
            // Where markers overlap, each one hit is selected and the lowest of them ends up as
            // the drag item.
            m_dragItem = marker;
            m_lastMovePoint = m_clickPoint;
            scene()->update();
            PointInfo record;
            record.m_key = marker->GetKey();
            record.m_used = true;
            PointLookup selected;
            selected.insert(record.m_key, record);
            markerMet = true;
            emit PointSelected(selected);
        }
        else if (!markerMet && m_mode != kModeMarquee)
        {
            SetMode(kModeMarquee);
            auto* marquee = new CCanvasRectangle(nullptr);
            marquee->SetTypeCode(CCanvasRectangle::kMarquee);
            marquee->setZValue(2.0);
            marquee->setPos(m_clickPoint);
            scene()->addItem(marquee);
            marquee->show();
            m_dragItem = marquee;
            m_lastMovePoint = m_clickPoint;
        }
    }
}

// Moves the selected markers as one group by the step since the last move. The box around their
// centres is tested against the document, so the group keeps its shape at the border.
void CCanvasView::UpdatePointPosition(QPoint const& point)
{
    QRect const limit = GetBoundingRect(true);
    QList<CCanvasPoint*> selected;
    QRect box;
    for (CCanvasPoint* marker : GetMarkers())
    {
        if (!marker->isSelected())
            continue;
        selected.append(marker);
        QPoint const centre(Trunc(marker->x() + Trunc(marker->rect().width()) / 2),
                            Trunc(marker->y() + Trunc(marker->rect().height()) / 2));
        box = box.isNull() ? QRect(centre, centre) : box.united(QRect(centre, centre));
    }
    int dx = point.x() - m_lastMovePoint.x();
    int dy = point.y() - m_lastMovePoint.y();
    // An axis whose step would take the box out is held while the other still moves. With a limit
    // right of 399 and a box right of 395, a step of 3 passes and a step of 4 is dropped, as the
    // last column counts as outside.
    if (box.top() + dy < limit.top() || box.bottom() + dy >= limit.bottom())
        dy = 0;
    if (box.left() + dx < limit.left() || box.right() + dx >= limit.right())
        dx = 0;
    PointLookup moved;
    for (CCanvasPoint* marker : selected)
    {
        marker->moveBy(dx, dy);
        QPointF const centre(Trunc(marker->x() + marker->rect().width() * 0.5),
                             Trunc(marker->y() + marker->rect().height() * 0.5));
        PointInfo record = RecordOf(centre);
        marker->SetNormalizedPosition(record.m_normalizedX, record.m_normalizedY);
        // The record has no key of its own here; receivers find the point by the key of the map.
        moved.insert(marker->GetKey(), record);
    }
    scene()->update();
    emit PointMoved(moved);
}

bool CCanvasView::IsInsideMarquee(CCanvasPoint const* marker, QRectF const& marquee)
{
    // A marquee pulled to the left or up has a negative size and is turned round first: from x 50
    // with width -30 it covers 20 to 50, and 18 to 52 with the tolerance. Only the marker's centre
    // counts, not its picture.
    return marquee.normalized().adjusted(-2, -2, 2, 2).contains(marker->Centre());
}

void CCanvasView::UpdateSelectionMarquee(QPoint const& point)
{
    // The cast holds because OnSelect makes the marquee the drag item when it enters the marquee
    // mode.
    auto* marquee = static_cast<CCanvasRectangle*>(m_dragItem);
    QRect const visible = GetBoundingRect(false);
    int const mx = Trunc(marquee->x());
    int const my = Trunc(marquee->y());
    int width = point.x() - mx;
    int height = point.y() - my;
    // The corner at the press stays fixed and the moving one is held at the visible edges, so
    // width and height may be negative.
    if (point.y() <= visible.top())
        height = visible.top() - my;
    if (point.y() >= visible.bottom())
        height = visible.bottom() - my;
    if (point.x() >= visible.right())
        width = visible.right() - mx;
    if (point.x() <= visible.left())
        width = visible.left() - mx;
    marquee->setRect(0, 0, width, height);
    AlphaFill(width, height, mx, my, 65, QRect());
    QRectF const area(marquee->pos(), QSizeF(width, height));
    bool changed = false;
    PointLookup inside;
    for (CCanvasPoint* marker : GetMarkers())
    {
        bool const in = IsInsideMarquee(marker, area);
        // The old state has to be read before SetSelected overwrites it; the table is rewritten
        // only if some marker changed.
        changed = changed || in != marker->isSelected();
        marker->SetSelected(marker->IsUsed(), in);
        if (in)
        {
            PointInfo record;
            record.m_key = marker->GetKey();
            record.m_used = true;
            record.m_canvasPoint = marker;
            inside.insert(record.m_key, record);
        }
    }
    CPointTable* table = changed ? GetPointTable() : nullptr;
    if (table)
    {
        // The flag brackets the rewriting of the rows and is taken back on the exception path too,
        // since otherwise the table would be left ignoring later selections.
        table->IgnoreSelectionChanged(true);
        try
        {
            table->clearSelection();
            for (int row = 0; row < table->rowCount(); ++row)
                if (inside.contains(table->GetKey(row)))
                    table->selectionModel()->select(table->model()->index(row, 0),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        catch (...)
        {
            table->IgnoreSelectionChanged(false);
            throw;
        }
        table->IgnoreSelectionChanged(false);
    }
    scene()->update();
}

void CCanvasView::EndMarquee()
{
    // The marquee is deleted below, so the drag pointer must go first. The loop runs over a list
    // of its own, and removeItem hands each item over to be deleted here.
    m_dragItem = nullptr;
    for (QGraphicsItem* item : scene()->items())
        if (item->type() == CCanvasRectangle::kMarquee || item->type() == CCanvasRectangle::kShade)
        {
            scene()->removeItem(item);
            delete item;
        }
    SetMode(kModeSelect);
    scene()->update();
}

// Clears the selection on the markers as well as in the table, so the two do not drift apart.
void CCanvasView::DeselectAllPoints()
{
    for (CCanvasPoint* marker : GetMarkers())
        if (marker->isSelected())
            marker->SetSelected(marker->IsUsed(), false);
    scene()->update();
    if (CPointTable* table = GetPointTable())
        table->clearSelection();
}

// The place comes from the normalised position and not from the present one, so repeated zooming
// and scrolling adds no rounding error.
void CCanvasView::RepositionGCPPoint(CCanvasPoint* marker)
{
    marker->setPos(CCanvasGeometry::MarkerPosition(Geometry(), marker->NormalizedPosition(), marker->rect().size()));
}

void CCanvasView::RepositionGCPPoints()
{
    m_documentWidth = m_psImageRect.right - m_psImageRect.left + 1;
    m_documentHeight = m_psImageRect.bottom - m_psImageRect.top + 1;
    for (CCanvasPoint* marker : GetMarkers())
        RepositionGCPPoint(marker);
    scene()->update();
}

// Makes this view's marker for a point that came from elsewhere. The first position is only rough;
// RepositionGCPPoint sets the final one after the fractions are stored.
void CCanvasView::OnPointAdded(ORV::GCP::PointInfo* point, bool flag)
{
    QSize const canvas = CanvasSize();
    auto* marker = new CCanvasPoint(Trunc(canvas.width() * point->m_normalizedX),
                                    Trunc(canvas.height() * point->m_normalizedY), point->m_used,
                                    m_mode == kModeAddPoints);
    scene()->addItem(marker);
    // The first view to make a marker enters it in the record, and a marker already there is kept.
    if (!point->m_canvasPoint)
        point->m_canvasPoint = marker;
    marker->SetSelected(point->m_used, false);
    // Replaces the key made by the constructor, so that later moves, deletions and selections by
    // key find this marker.
    marker->SetKey(point->m_key);
    marker->SetNormalizedPosition(point->m_normalizedX, point->m_normalizedY);
    RepositionGCPPoint(marker);
    scene()->update();
    emit PointAdded(point, flag);
    scene()->update();
}

void CCanvasView::OnPointDeleted(QStringList keys)
{
    for (CCanvasPoint* marker : GetMarkers())
        if (keys.contains(marker->GetKey()))
        {
            // The marker may go in the middle of a drag, and the next move would otherwise use a
            // deleted item.
            if (m_dragItem == marker)
                m_dragItem = nullptr;
            scene()->removeItem(marker);
            delete marker;
        }
    scene()->update();
}

void CCanvasView::OnPointMoved(ORV::GCP::PointLookup points)
{
    for (CCanvasPoint* marker : GetMarkers())
    {
        auto const found = points.constFind(marker->GetKey());
        if (found == points.constEnd())
            continue;
        marker->SetNormalizedPosition(found->m_normalizedX, found->m_normalizedY);
        RepositionGCPPoint(marker);
    }
    scene()->update();
}

// Turns a document pixel into fractions and hands it on as a lookup with one entry. The other
// fields of the record keep their defaults, since the overload reads just the fractions.
void CCanvasView::OnPointMoved(Common::CString key, QPoint pixel)
{
    QPointF const normalized = CCanvasGeometry::NormalizedOfPixel(m_psImageRect, pixel);
    PointInfo record;
    record.m_key = key;
    record.m_normalizedX = normalized.x();
    record.m_normalizedY = normalized.y();
    PointLookup points;
    points.insert(key, record);
    OnPointMoved(points);
}

// The lookup is the complete selection: markers missing from it are deselected. Neither a signal
// nor the table is touched, so taking over a selection does not send it back.
void CCanvasView::OnPointSelected(ORV::GCP::PointLookup points)
{
    for (CCanvasPoint* marker : GetMarkers())
    {
        marker->SetSelected(marker->IsUsed(), points.contains(marker->GetKey()));
        scene()->update();
    }
}

void CCanvasView::OnPointUsed(Common::CString key, bool used)
{
    // Changing the used state also deselects the marker, as the picture of the unselected pair is
    // loaded.
    for (CCanvasPoint* marker : GetMarkers())
        if (marker->GetKey() == key)
            marker->SetSelected(used, false);
    scene()->update();
}

// The overview.

void CCanvasView::AlphaFill(int width, int height, int x, int y, int alpha, QRect const& hole)
{
    // A negative size means the rectangle was pulled to the left or up; width -30 at x 50 becomes
    // width 30 at x 20.
    if (width < 0)
    {
        width = -width;
        x -= width;
    }
    if (height < 0)
    {
        height = -height;
        y -= height;
    }
    auto* image = new QImage(std::max(1, width), std::max(1, height), QImage::Format_ARGB32);
    image->fill(qRgba(0, 0, 0, alpha));
    // An image cannot be empty, so a flat rectangle gets at least one pixel, which is made
    // transparent to stay unseen.
    if (width == 0 || height == 0)
        image->fill(Qt::transparent);
    // The hole is given relative to the image and not to the canvas; the two agree where x and y
    // are 0. A default QRect has right -1 and therefore cuts nothing.
    if (hole.left() <= hole.right() && hole.top() <= hole.bottom())
    {
        QRect const cut = hole.intersected(image->rect());
        for (int row = cut.top(); row <= cut.bottom(); ++row)
        {
            auto* line = reinterpret_cast<QRgb*>(image->scanLine(row));
            std::fill(line + cut.left(), line + cut.right() + 1, qRgba(0, 0, 0, 0));
        }
    }
    // A shade already in the scene is reused and takes over the new image, so there is one to move
    // and remove.
    CCanvasRectangle* shade = GetShade();
    if (shade)
        shade->LoadImage(image);
    else
    {
        shade = new CCanvasRectangle(image);
        shade->SetTypeCode(CCanvasRectangle::kShade);
        shade->setZValue(3.0);
        scene()->addItem(shade);
    }
    shade->setPos(x, y);
    shade->show();
}

// Puts the overview into its unzoomed state: no shade, and a frame as large as the canvas. This is
// also where the frame is created, so OnUpdateViewPort and OnCenterPointChanged do nothing to a
// frame before it has run.
void CCanvasView::DrawInitialRect()
{
    CCanvasRectangle* frame = GetFrame();
    for (QGraphicsItem* item : scene()->items())
        if (item->type() == CCanvasRectangle::kShade)
        {
            item->hide();
            scene()->removeItem(item);
            delete item;
        }
    QSize const canvas = CanvasSize();
    if (!frame)
    {
        frame = new CCanvasRectangle(nullptr);
        frame->SetTypeCode(CCanvasRectangle::kFrame);
        frame->setZValue(3.0);
        frame->setRect(0, 0, canvas.width(), canvas.height());
        frame->setPos(m_clickPoint.x() - canvas.width() / 2, m_clickPoint.y() - canvas.height() / 2);
        scene()->addItem(frame);
        frame->show();
    }
    else
        frame->setRect(0, 0, canvas.width(), canvas.height());
    scene()->update();
}

// Reports a click on the overview as the new centre. The frame itself is not moved here;
// OnCenterPointChanged places it when a centre comes in.
void CCanvasView::OnUpdateViewPort()
{
    CCanvasRectangle const* frame = GetFrame();
    if (!frame)
        return;
    if (GetShade())
    {
        QSize const canvas = CanvasSize();
        AlphaFill(canvas.width(), canvas.height(), 0, 0, 150,
                  frame->mapRectToScene(frame->rect()).normalized().toRect());
    }
    QPointF const centre = CCanvasGeometry::NormalizePoint(Geometry(), m_clickPoint);
    emit CenterPointChanged(centre.x(), centre.y(), m_scrollBase, true);
}

void CCanvasView::OnCenterPointChanged(double nx, double ny, QRect region)
{
    OnCenterPointChanged(nx, ny, region, true);
}

void CCanvasView::OnCenterPointChanged(double nx, double ny, QRect region, bool zoomed)
{
    if (!zoomed)
    {
        // The main view only leaves the zoomed state: a frame there would take part in clicks.
        if (m_mode == kModeOverview)
            DrawInitialRect();
        m_zoomed = false;
        return;
    }
    m_zoomed = true;
    if (m_mode == kModeOverview)
    {
        CCanvasRectangle* frame = GetFrame();
        if (!frame)
            return;
        // The region arrives in document pixels of the main view and is turned into a frame in
        // overview pixels. The shade is then drawn over the whole canvas with the frame cut out,
        // so the frame must be placed first.
        QRectF const place = CCanvasGeometry::OverviewFrame(Geometry(), QPointF(nx, ny), region, size());
        frame->setRect(0, 0, place.width(), place.height());
        frame->setPos(place.topLeft());
        QSize const canvas = CanvasSize();
        AlphaFill(canvas.width(), canvas.height(), 0, 0, 150,
                  frame->mapRectToScene(frame->rect()).normalized().toRect());
        scene()->update();
        return;
    }
    QImage const* image = GetImage();
    if (!image)
        return;
    // The new preview replaces this image.
    QSize const size = image->size();
    // The present image size keeps the region at the current scale, so the view moves without
    // zooming. The margins are read while the bars still show their old state, before
    // SetScrollbars may hide them.
    QRect const centred = CCanvasGeometry::CentredRegion(Geometry(), QPointF(nx, ny), size, Margins());
    // SetScrollbars below returns the bars to 0, so the centred region becomes the base they count
    // from.
    m_scrollBase = centred;
    DrawNewImage(centred, true, false);
    SetScrollbars(size.width(), size.height(), m_zoomed);
}

} // namespace ORV::GCP
