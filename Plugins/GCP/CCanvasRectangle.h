#pragma once

#include <QGraphicsRectItem>
#include <QImage>
#include <QPixmap>

#include <memory>

namespace ORV::GCP
{

// A rectangle of the image canvas that may show a picture: the preview image, the translucent
// shade, the selection marquee and the overview frame (the last two draw nothing). Its kind is its
// type code; its rectangle starts at the item's position.
class CCanvasRectangle : public QGraphicsRectItem
{
public:
    // Type codes of the canvas items.
    static constexpr int kShade = QGraphicsItem::UserType + 1000;
    static constexpr int kPreview = QGraphicsItem::UserType + 1001;
    static constexpr int kMarquee = QGraphicsItem::UserType + 1002;
    static constexpr int kMarker = QGraphicsItem::UserType + 1003;
    static constexpr int kFrame = QGraphicsItem::UserType + 1004;

    // A preview item (z 0) that takes over image, which may be null.
    explicit CCanvasRectangle(QImage* image);
    ~CCanvasRectangle() override;

    int type() const override { return m_typeCode; }
    void SetTypeCode(int typeCode) { m_typeCode = typeCode; }

    // Takes over image (not null) and its size.
    void LoadImage(QImage* image);
    QImage* GetImage() const { return m_image.get(); }

    void paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;

private:
    int m_typeCode = kPreview;
    std::unique_ptr<QImage> m_image;
    std::unique_ptr<QPixmap> m_picture;
};

} // namespace ORV::GCP
