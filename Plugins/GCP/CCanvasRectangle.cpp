/*
 * Shows a picture held twice, as the image handed in and as the pixmap made from it for painting;
 * without a picture the item paints nothing.
 */
#include "Plugins/GCP/CCanvasRectangle.h"

#include <QPainter>
#include <QPen>

#include <cmath>

namespace ORV::GCP
{

CCanvasRectangle::CCanvasRectangle(QImage* image)
{
    setPen(Qt::NoPen);
    setZValue(0.0);
    if (image)
        LoadImage(image);
}

CCanvasRectangle::~CCanvasRectangle() = default;

void CCanvasRectangle::LoadImage(QImage* image)
{
    // The former image is deleted here, so pointers from GetImage() end with this call.
    m_image.reset(image);
    m_picture = std::make_unique<QPixmap>(QPixmap::fromImage(*m_image, Qt::OrderedAlphaDither));
    setRect(0, 0, m_image->width(), m_image->height());
    update();
}

void CCanvasRectangle::paint(QPainter* painter, QStyleOptionGraphicsItem const*, QWidget*)
{
    if (!m_picture)
        return;
    // The picture starts on the whole canvas pixel of the item's position.
    QPointF const at(std::trunc(x()) - x(), std::trunc(y()) - y());
    painter->drawPixmap(at, *m_picture);
}

} // namespace ORV::GCP
