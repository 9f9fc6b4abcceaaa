/*
 * Draws a control point as a picture and keeps its place in two forms, the item position on the
 * canvas and the normalised fractions. The two are set apart, so whoever changes the fractions
 * must also place the marker again.
 */
#include "Plugins/GCP/CCanvasPoint.h"

#include "Common/Code/Photoshop/CPixmap.h"
#include "Plugins/GCP/CCanvasRectangle.h"

#include <QPainter>
#include <QPen>
#include <QUuid>

#include <cmath>

namespace ORV::GCP
{

CCanvasPoint::CCanvasPoint(double x, double y, bool used, bool)
    : m_key(QUuid::createUuid().toString())
{
    setPen(Qt::NoPen);
    setFlag(QGraphicsItem::ItemIsSelectable, true);
    SetSelected(used, false);
    // SetSelected has to come first, since it loads the picture that gives rect() its size; a
    // picture of 15 by 15 asked for at (100, 50) is put at (92.5, 42.5).
    setPos(x - rect().width() / 2, y - rect().height() / 2);
    setZValue(1.0);
    show();
}

CCanvasPoint::~CCanvasPoint() = default;

int CCanvasPoint::type() const
{
    return CCanvasRectangle::kMarker;
}

char const* CCanvasPoint::PictureName(bool used, bool selected)
{
    if (selected)
        return used ? "pointUsedSelected.png" : "pointUnusedSelected.png";
    return used ? "pointUsed.png" : "pointUnused.png";
}

void CCanvasPoint::SetSelected(bool used, bool selected)
{
    m_used = used;
    LoadImage(Common::Raster::CPixmap::Shared(PictureName(used, selected)));
    setSelected(selected);
}

void CCanvasPoint::LoadImage(QPixmap const& picture)
{
    m_picture = picture;
    setRect(0, 0, picture.width(), picture.height());
    setZValue(1.0);
    update();
}

void CCanvasPoint::SetNormalizedPosition(double x, double y)
{
    m_normalizedX = x;
    m_normalizedY = y;
}

void CCanvasPoint::GetNormalizedPosition(double* x, double* y) const
{
    *x = m_normalizedX;
    *y = m_normalizedY;
}

QPointF CCanvasPoint::Centre() const
{
    return QPointF(x() + rect().width() * 0.5, y() + rect().height() * 0.5);
}

void CCanvasPoint::paint(QPainter* painter, QStyleOptionGraphicsItem const*, QWidget*)
{
    if (m_picture.isNull())
        return;
    // The painter works relative to the item, so at x 92.5 the offset is -0.5 and the picture
    // starts on column 92.
    painter->drawPixmap(QPointF(std::trunc(x()) - x(), std::trunc(y()) - y()), m_picture);
}

} // namespace ORV::GCP
