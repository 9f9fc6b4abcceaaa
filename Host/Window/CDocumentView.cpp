#include "Host/Window/CDocumentView.h"

#include "Host/Window/CCompositeImage.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Host::Window
{

namespace
{
constexpr double kLeastZoom = 1.0 / 64.0;
constexpr double kMostZoom = 32.0;
} // namespace

CDocumentView::CDocumentView(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setObjectName("documentView");
}

void CDocumentView::ShowContent(std::shared_ptr<CDocumentContent const> const& content)
{
    if (content == m_content)
        return;
    m_content = content;
    m_image = content ? CCompositeImage::Of(*content) : QImage();
    updateGeometry();
    resize(sizeHint());
    update();
}

void CDocumentView::SetZoom(double zoom)
{
    m_zoom = std::clamp(zoom, kLeastZoom, kMostZoom);
    updateGeometry();
    resize(sizeHint());
    update();
}

void CDocumentView::ZoomToFit(QSize const& available)
{
    if (m_image.isNull() || available.isEmpty())
        return;
    double const fit = std::min(static_cast<double>(available.width()) / m_image.width(),
                                static_cast<double>(available.height()) / m_image.height());
    SetZoom(std::min(1.0, fit));
}

QSize CDocumentView::sizeHint() const
{
    if (m_image.isNull())
        return QSize(64, 64);
    return QSize(std::max(1, static_cast<int>(std::lround(m_image.width() * m_zoom))),
                 std::max(1, static_cast<int>(std::lround(m_image.height() * m_zoom))));
}

QPoint CDocumentView::ToDocument(QPoint const& viewPoint) const
{
    int const x = static_cast<int>(std::floor(viewPoint.x() / m_zoom));
    int const y = static_cast<int>(std::floor(viewPoint.y() / m_zoom));
    return QPoint(std::clamp(x, 0, std::max(0, m_image.width())), std::clamp(y, 0, std::max(0, m_image.height())));
}

QRect CDocumentView::ToView(CPixelRect const& area) const
{
    auto const at = [this](int32_t value) { return static_cast<int>(std::lround(value * m_zoom)); };
    return QRect(QPoint(at(area.left), at(area.top)), QPoint(at(area.right) - 1, at(area.bottom) - 1));
}

void CDocumentView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_image.isNull())
        return;
    if (m_zoom == 1.0)
        painter.drawImage(QPoint(0, 0), m_image);
    else
        painter.drawImage(QRect(QPoint(0, 0), sizeHint()), m_image);
    auto const marquee = [&painter](QRect const& rect) {
        painter.setPen(QPen(Qt::white, 1, Qt::SolidLine));
        painter.drawRect(rect);
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.drawRect(rect);
    };
    if (m_content && m_content->HasSelection())
        marquee(ToView(m_content->SelectionBounds()));
    if (m_dragging)
        marquee(QRect(m_dragFrom, m_dragTo).normalized());
}

void CDocumentView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    m_dragFrom = m_dragTo = event->position().toPoint();
    update();
}

void CDocumentView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    m_dragTo = event->position().toPoint();
    update();
}

void CDocumentView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging || event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    update();
    QPoint const from = ToDocument(m_dragFrom);
    QPoint const to = ToDocument(event->position().toPoint());
    CPixelRect const area{std::min(from.x(), to.x()), std::min(from.y(), to.y()), std::max(from.x(), to.x()), std::max(from.y(), to.y())};
    // A click without a drag selects nothing new.
    if (area.IsEmpty() || !m_onSelect)
        return;
    m_onSelect(area);
}

void CDocumentView::keyPressEvent(QKeyEvent* event)
{
    if (m_onKey)
        m_onKey(event, true);
    else
        QWidget::keyPressEvent(event);
}

void CDocumentView::keyReleaseEvent(QKeyEvent* event)
{
    if (m_onKey)
        m_onKey(event, false);
    else
        QWidget::keyReleaseEvent(event);
}

} // namespace Host::Window
