#pragma once

#include "Common/Code/General/CString.h"

#include <QGraphicsRectItem>
#include <QPixmap>
#include <QPointF>

namespace ORV::GCP
{

class CTableItem;

// The marker of one control point on the image canvas: a picture centred on the point's document
// pixel, chosen by whether the point is used and selected. The key ties it to the table row and to
// the marker of the other view.
class CCanvasPoint : public QGraphicsRectItem
{
public:
    // A marker with a new key whose centre is at (x, y).
    CCanvasPoint(double x, double y, bool used, bool addTool);
    ~CCanvasPoint() override;

    int type() const override;

    Common::CString const& GetKey() const { return m_key; }
    void SetKey(Common::CString const& key) { m_key = key; }
    bool IsUsed() const { return m_used; }
    // Shows the picture of the pair and sets the selected state.
    void SetSelected(bool used, bool selected);
    void LoadImage(QPixmap const& picture);

    void SetNormalizedPosition(double x, double y);
    void GetNormalizedPosition(double* x, double* y) const;
    QPointF NormalizedPosition() const { return QPointF(m_normalizedX, m_normalizedY); }

    void SetTableItem(CTableItem* item) { m_tableItem = item; }
    CTableItem* GetTableItem() const { return m_tableItem; }

    // The picture's centre on the canvas.
    QPointF Centre() const;

    void paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;

    static char const* PictureName(bool used, bool selected);

private:
    Common::CString m_key;
    bool m_used = true;
    QPixmap m_picture;
    double m_normalizedX = 0.0;
    double m_normalizedY = 0.0;
    CTableItem* m_tableItem = nullptr;
};

} // namespace ORV::GCP
