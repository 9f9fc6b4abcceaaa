#pragma once

#include "Host/Documents/CDocumentContent.h"

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <functional>
#include <memory>

namespace Host::Window
{

// The pixels of one document as its window shows them: the composite at a zoom (fit, 100 %, in,
// out), the selection's marquee, and a rectangle the person drags with the mouse, handed on as the
// selection to make. Keys go to the handler the window gives.
class CDocumentView : public QWidget
{
    Q_OBJECT
public:
    using SelectHandler = std::function<void(CPixelRect const& area)>;
    using KeyHandler = std::function<void(QKeyEvent* event, bool down)>;

    explicit CDocumentView(QWidget* parent = nullptr);

    // Shows the content; nothing is redrawn while it is the content shown already.
    void ShowContent(std::shared_ptr<CDocumentContent const> const& content);
    QImage const& Image() const { return m_image; }

    double Zoom() const { return m_zoom; }
    void SetZoom(double zoom);
    void ZoomIn() { SetZoom(m_zoom * 2.0); }
    void ZoomOut() { SetZoom(m_zoom / 2.0); }
    // The largest zoom (at most 100 %) at which the whole document fits the size.
    void ZoomToFit(QSize const& available);

    void SetSelectHandler(SelectHandler handler) { m_onSelect = std::move(handler); }
    void SetKeyHandler(KeyHandler handler) { m_onKey = std::move(handler); }

    // The document pixel under a point of the view.
    QPoint ToDocument(QPoint const& viewPoint) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    QRect ToView(CPixelRect const& area) const;

    std::shared_ptr<CDocumentContent const> m_content;
    QImage m_image;
    double m_zoom = 1.0;
    bool m_dragging = false;
    QPoint m_dragFrom;
    QPoint m_dragTo;
    SelectHandler m_onSelect;
    KeyHandler m_onKey;
};

} // namespace Host::Window
