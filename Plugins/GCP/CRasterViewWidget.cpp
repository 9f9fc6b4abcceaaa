#include "Plugins/GCP/CRasterViewWidget.h"

#include <QPainter>
#include <QPalette>

namespace ORV::GCP
{

CRasterViewWidget::CRasterViewWidget(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    setMouseTracking(false);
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
    m_bounds = bounds;
}

void CRasterViewWidget::LoadImage(QImage* image, bool isRGB32)
{
    m_image.reset(image);
    m_isRGB32 = isRGB32;
    update();
}

void CRasterViewWidget::SetScaleFactor(double x, double y)
{
    m_scaleX = x;
    m_scaleY = y;
}

void CRasterViewWidget::SetMode(int mode)
{
    m_mode = mode;
}

void CRasterViewWidget::ZoomImageToPage()
{
    update();
    emit CenterPointChanged((m_bounds.right + 1) / 2.0, (m_bounds.bottom + 1) / 2.0,
                            QRect(0, 0, static_cast<int>(m_bounds.right) + 1, static_cast<int>(m_bounds.bottom) + 1),
                            false);
}

void CRasterViewWidget::SetGeoReference(Core::Geo::CGeoreferenceInfo& georeference)
{
    m_georeference = &georeference;
}

void CRasterViewWidget::CleanUp()
{
    m_markers.clear();
    m_image.reset();
}

void CRasterViewWidget::OnPointAdded(ORV::GCP::PointInfo* point, bool worldGiven)
{
    Marker marker;
    marker.pixel = point->m_pixel;
    marker.used = point->m_used;
    m_markers.insert(point->m_key, marker);
    update();
    emit PointAdded(point, worldGiven);
}

void CRasterViewWidget::OnPointDeleted(QStringList keys)
{
    for (QString const& key : keys)
        m_markers.remove(key);
    update();
}

void CRasterViewWidget::OnPointMoved(ORV::GCP::PointLookup points)
{
    for (auto it = points.cbegin(); it != points.cend(); ++it)
        if (auto found = m_markers.find(it.key()); found != m_markers.end())
            found->pixel = it->m_pixel;
    update();
}

void CRasterViewWidget::OnPointMoved(Common::CString key, QPoint pixel)
{
    if (auto found = m_markers.find(key); found != m_markers.end())
        found->pixel = pixel;
    update();
}

void CRasterViewWidget::OnPointSelected(ORV::GCP::PointLookup points)
{
    for (auto it = m_markers.begin(); it != m_markers.end(); ++it)
        it->selected = points.contains(it.key()) && points.value(it.key()).m_used;
    update();
}

void CRasterViewWidget::OnPointUsed(Common::CString key, bool used)
{
    if (auto found = m_markers.find(key); found != m_markers.end())
        found->used = used;
    update();
}

void CRasterViewWidget::OnCenterPointChanged(double, double, QRect, bool)
{
    update();
}

QRect CRasterViewWidget::ImageArea() const
{
    if (!m_image || m_image->isNull())
        return QRect();
    QSize const fitted = m_image->size().scaled(size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

void CRasterViewWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect const area = ImageArea();
    if (area.isEmpty())
        return;
    painter.drawImage(area, *m_image);
    double const documentWidth = m_bounds.right + 1;
    double const documentHeight = m_bounds.bottom + 1;
    if (documentWidth <= 0 || documentHeight <= 0)
        return;
    for (Marker const& marker : m_markers)
    {
        QPointF const at(area.left() + (marker.pixel.x() + 0.5) * area.width() / documentWidth,
                         area.top() + (marker.pixel.y() + 0.5) * area.height() / documentHeight);
        painter.setPen(QPen(marker.selected ? Qt::red : marker.used ? Qt::yellow : Qt::gray, 1));
        painter.drawLine(at - QPointF(5, 0), at + QPointF(5, 0));
        painter.drawLine(at - QPointF(0, 5), at + QPointF(0, 5));
    }
}

} // namespace ORV::GCP
