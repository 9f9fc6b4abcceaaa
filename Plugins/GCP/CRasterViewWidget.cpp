/*
 * Wraps a graphics scene and its view in one widget, so that the dialog need not deal with the
 * view directly. The view's signals leave through this widget's own signals, and its slots hand
 * their arguments on to the view. The work done here is the wiring, taking in a preview image,
 * collecting the markers and following a resize.
 */
#include "Plugins/GCP/CRasterViewWidget.h"

#include "Common/Code/General/CExceptionQTSignalConnectionFailed.h"
#include "Common/Code/Photoshop/CPSSuites.h"
#include "Plugins/GCP/CCanvasPoint.h"
#include "Plugins/GCP/CCanvasRectangle.h"

#include <QGraphicsScene>
#include <QPalette>
#include <QResizeEvent>

namespace ORV::GCP
{

CRasterViewWidget::CRasterViewWidget(QWidget* parent) : QWidget(parent)
{
    // Lets the widget paint the Window colour that SetBackgroundColour changes.
    setAutoFillBackground(true);
    m_canvas = new QGraphicsScene(this);
    m_canvas->setBackgroundBrush(Qt::gray);
    // Spares the upkeep of an index when items move; lookups go through the items one by one
    // instead.
    m_canvas->setItemIndexMethod(QGraphicsScene::NoIndex);
    m_canvasView = new CCanvasView(m_canvas, this);
    m_canvasView->setObjectName(QStringLiteral("canvasView"));

    bool ok = true;
    // One failed connection keeps ok false, yet the remaining ones are still made, as each connect
    // runs before check is entered.
    auto const check = [&ok](QMetaObject::Connection const& connection) { ok = ok && static_cast<bool>(connection); };
    check(connect(m_canvasView, &CCanvasView::PointAdded, this, &CRasterViewWidget::PointAdded));
    check(connect(m_canvasView, &CCanvasView::PointMoved, this, &CRasterViewWidget::PointMoved));
    check(connect(m_canvasView, &CCanvasView::PointSelected, this, &CRasterViewWidget::PointSelected));
    check(connect(m_canvasView, &CCanvasView::CenterPointChanged, this, &CRasterViewWidget::CenterPointChanged));
    check(connect(m_canvasView, &CCanvasView::MouseMove, this, &CRasterViewWidget::MouseMove));
    // On a throw the finished QWidget base is destroyed and deletes the scene and the view as its
    // children.
    if (!ok)
        throw Common::CExceptionQTSignalConnectionFailed("GCP/CRasterViewWidget", __LINE__);
}

CRasterViewWidget::~CRasterViewWidget() = default;

void CRasterViewWidget::SetBackgroundColour(QColor const& colour)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colour);
    setPalette(colours);
}

void CRasterViewWidget::SetPSImageRect(FloatRect const& bounds)
{
    m_canvasView->SetPSImageRect(bounds);
}

void CRasterViewWidget::LoadImage(QImage* image, bool lighten)
{
    auto* preview = new CCanvasRectangle(image);
    m_canvas->addItem(preview);
    preview->show();
    m_canvasView->SetLightenPreview(lighten);
    // One scene unit per image pixel: an 800 by 600 image gives 0, 0, 800, 600. A null image
    // leaves the scene rectangle as it was.
    if (image)
        m_canvas->setSceneRect(0, 0, image->width(), image->height());
    m_canvasView->resize(size());
}

QImage* CRasterViewWidget::GetPSImage(QRect const& source, QRect const& target) const
{
    return m_canvasView->GetPSImage(source, target);
}

void CRasterViewWidget::SetScaleFactor(double x, double y)
{
    m_canvasView->SetScaleFactor(x, y);
}

void CRasterViewWidget::GetScaleFactor(double& x, double& y) const
{
    m_canvasView->GetScaleFactor(x, y);
}

void CRasterViewWidget::SetMode(int mode)
{
    m_canvasView->SetMode(mode);
}

void CRasterViewWidget::SetMouseTracking(bool on)
{
    // Set on the viewport because that is the widget in a scroll area that receives the mouse
    // events.
    m_canvasView->viewport()->setMouseTracking(on);
}

void CRasterViewWidget::ZoomImageToPage()
{
    m_canvasView->OnZoomToPage(false);
}

void CRasterViewWidget::SetGeoReference(Core::Geo::CGeoreferenceInfo& georeference)
{
    m_canvasView->SetGeoReference(georeference);
}

void CRasterViewWidget::SetFilterRecord(FilterRecord const* record)
{
    m_canvasView->SetFilterRecord(record);
}

void CRasterViewWidget::CleanUp()
{
    m_canvasView->CleanUp();
}

QMap<Common::CString, CRasterViewWidget::Marker> CRasterViewWidget::GetMarkers() const
{
    QMap<Common::CString, Marker> markers;
    // Taken once before the loop, so the pixels of all markers come from the same geometry.
    CCanvasGeometry::SView const view = m_canvasView->Geometry();
    for (CCanvasPoint const* point : m_canvasView->GetMarkers())
    {
        Marker marker;
        marker.pixel = CCanvasGeometry::PixelOfNormalized(view, point->NormalizedPosition());
        marker.used = point->IsUsed();
        marker.selected = point->isSelected();
        // Insert replaces, so of two markers with the same key the later one stays.
        markers.insert(point->GetKey(), marker);
    }
    return markers;
}

void CRasterViewWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Both the suite and its function may be null, and then the cursor is left alone.
    if (sPSUIHooks != nullptr && sPSUIHooks->SetCursor != nullptr)
        sPSUIHooks->SetCursor(CCanvasView::kHostArrowCursor);
    // A default QRect starts at 0, 0, so a 640 by 480 widget gives 0, 0, 640, 480.
    QRect room;
    room.setWidth(width());
    room.setHeight(height());
    m_canvasView->SetViewRect(room);
    // A zoomed view keeps its size and scene rectangle here; only an unzoomed one follows the
    // widget.
    if (!m_canvasView->IsZoomed())
    {
        m_canvasView->resize(event->size());
        m_canvas->setSceneRect(0, 0, event->size().width(), event->size().height());
    }
    // Runs last, so that it works with the room and size set above.
    m_canvasView->OnZoomToPage(m_canvasView->IsImageInitialized());
}

void CRasterViewWidget::OnPointAdded(ORV::GCP::PointInfo* point, bool worldGiven)
{
    m_canvasView->OnPointAdded(point, worldGiven);
}

void CRasterViewWidget::OnPointDeleted(QStringList keys)
{
    m_canvasView->OnPointDeleted(keys);
}

void CRasterViewWidget::OnPointMoved(ORV::GCP::PointLookup points)
{
    m_canvasView->OnPointMoved(points);
}

// Takes the arguments of the point table's PointMoved signal; a connect by member pointer must
// name which overload it means.
void CRasterViewWidget::OnPointMoved(Common::CString key, QPoint pixel)
{
    m_canvasView->OnPointMoved(key, pixel);
}

void CRasterViewWidget::OnPointSelected(ORV::GCP::PointLookup points)
{
    m_canvasView->OnPointSelected(points);
}

void CRasterViewWidget::OnCenterPointChanged(double x, double y, QRect shown)
{
    // The short form always reports the change as zoomed; the overload below lets the caller say.
    m_canvasView->OnCenterPointChanged(x, y, shown, true);
}

void CRasterViewWidget::OnCenterPointChanged(double x, double y, QRect shown, bool zoomed)
{
    m_canvasView->OnCenterPointChanged(x, y, shown, zoomed);
}

void CRasterViewWidget::OnPointUsed(Common::CString key, bool used)
{
    m_canvasView->OnPointUsed(key, used);
}

} // namespace ORV::GCP
