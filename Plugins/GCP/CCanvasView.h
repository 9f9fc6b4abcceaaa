#pragma once

#include "Common/Code/General/CString.h"
#include "Common/Code/Photoshop/FloatRect.h"
#include "Plugins/GCP/CCanvasGeometry.h"
#include "Plugins/GCP/CCanvasRectangle.h"
#include "Plugins/GCP/PointInfo.h"

#include <QGraphicsView>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QStringList>

struct FilterRecord;
class QGraphicsItem;
class QGraphicsScene;
class QScrollBar;

namespace ORV::Core::Geo
{
class CGeoreferenceInfo;
}

namespace ORV::GCP
{

class CCanvasPoint;
class CPointTable;

// The image canvas: a view of the part of the document that is shown, read from the editor at the
// canvas size whenever it changes, with the point markers over it. The scene is the canvas (its
// rectangle is the canvas size, drawn one to one); the view widget takes the canvas size and sits
// centred in the room its raster view gives it, whose own two scroll bars it drives.
class CCanvasView : public QGraphicsView
{
    Q_OBJECT
public:
    // The tools.
    enum GCPMode
    {
        kModeAddPoints = 0,
        kModeOverview = 1,
        kModePan = 2,
        kModeSelect = 3,
        kModeMarquee = 4,
        kModeZoomIn = 5,
        kModeZoomOut = 6,
        kModeNone = 7
    };

    enum ZoomType
    {
        kZoomIn = 0,
        kZoomOut = 1,
        kZoomToPage = 2,
        kZoomResize = 3
    };

    // Names of the editor's cursors.
    static constexpr char const* kHostArrowCursor = "Photoshop Cursor Arrow";
    static constexpr char const* kHostHandCursor = "Photoshop Cursor Hand";
    static constexpr char const* kHostZoomInCursor = "Photoshop Cursor Zoom In";
    static constexpr char const* kHostZoomOutCursor = "Photoshop Cursor Zoom Out";

    // The scroll bars and their layout go on parent, the raster view.
    CCanvasView(QGraphicsScene* canvas, QWidget* parent);
    ~CCanvasView() override;

    void SetMode(int mode);
    int GetMode() const { return m_mode; }
    void SetGeoReference(Core::Geo::CGeoreferenceInfo& info);
    bool HasGeoReference() const { return m_hasGeoreference; }
    void SetScaleFactor(double sx, double sy);
    void GetScaleFactor(double& sx, double& sy) const;
    bool IsImageInitialized() const { return !m_shownRegion.isNull(); }
    // The preview's image; null without a preview item.
    QImage* GetImage() const;
    // The document region source read at the size of target, white outside the document; the
    // caller owns it.
    QImage* GetPSImage(QRect const& source, QRect const& target) const;
    void OnZoomIn();
    void OnZoomOut();
    void OnZoomToPage(bool keepZoom);
    void CleanUp();

    void SetPSImageRect(FloatRect const& rect) { m_psImageRect = rect; }
    FloatRect const& GetPSImageRect() const { return m_psImageRect; }
    void SetViewRect(QRect const& rect) { m_viewRect = rect; }
    void SetLightenPreview(bool lighten) { m_lightenPreview = lighten; }
    bool GetLightenPreview() const { return m_lightenPreview; }
    // The filter call whose document the previews read; without one they are white.
    void SetFilterRecord(FilterRecord const* record) { m_record = record; }

    bool IsZoomed() const { return m_zoomed; }
    int GetZoomLevel() const { return m_zoomLevel; }
    QRect GetShownRegion() const { return m_shownRegion; }
    QPoint GetImageOrigin() const { return m_imageOrigin; }
    QScrollBar* GetHorizontalBar() const { return m_horizontalBar; }
    QScrollBar* GetVerticalBar() const { return m_verticalBar; }
    CCanvasGeometry::SView Geometry() const;
    QList<CCanvasPoint*> GetMarkers() const;
    // The overview frame and the shade; null when there is none.
    CCanvasRectangle* GetFrame() const;
    CCanvasRectangle* GetShade() const;
    // The canvas position (in viewport pixels) of the centre of a document pixel, or of the canvas
    // pixel nearest to it; kNotOnCanvas when the pixel is not on the canvas.
    static constexpr QPoint kNotOnCanvas{-1, -1};
    QPoint CanvasPositionOf(QPoint const& documentPixel) const;

public slots:
    void OnPointAdded(ORV::GCP::PointInfo* point, bool flag);
    void OnPointDeleted(QStringList keys);
    void OnPointMoved(ORV::GCP::PointLookup points);
    void OnPointMoved(Common::CString key, QPoint pixel);
    void OnPointSelected(ORV::GCP::PointLookup points);
    void OnPointUsed(Common::CString key, bool used);
    void OnCenterPointChanged(double nx, double ny, QRect region);
    void OnCenterPointChanged(double nx, double ny, QRect region, bool zoomed);
    void HorizontalScroll(int value);
    void VerticalScroll(int value);

signals:
    void PointAdded(ORV::GCP::PointInfo* point, bool flag);
    void PointMoved(ORV::GCP::PointLookup points);
    void PointSelected(ORV::GCP::PointLookup points);
    void CenterPointChanged(double nx, double ny, QRect region, bool zoomed);
    void MouseMove(QPoint pixel);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    template <class T> T* LastItemOf(int type) const;
    template <class T> T* FirstItemOf(int type) const;
    QList<QGraphicsItem*> ItemsAt(QPoint const& point) const;
    QSize CanvasSize() const;
    void ResizeCanvas(QSize const& size);

    void ZoomImage(ZoomType type);
    void SetScrollbars(int canvasWidth, int canvasHeight, bool zoomed);
    void DrawNewImage(QRect const& region, bool emitCentre, bool checkBounds);
    void LoadPreview(QRect const& region, QRect const& target);
    void UpdateImagePosition(QPoint const& point);
    void OnPan(bool zoomed);
    QRect GetBoundingRect(bool document) const;
    QPoint Margins() const;

    // Markers and selection.
    void OnAddPoints();
    void OnSelect(bool addToSelection);
    void UpdatePointPosition(QPoint const& point);
    void UpdateSelectionMarquee(QPoint const& point);
    void EndMarquee();
    static bool IsInsideMarquee(CCanvasPoint const* marker, QRectF const& marquee);
    void DeselectAllPoints();
    void RepositionGCPPoint(CCanvasPoint* marker);
    void RepositionGCPPoints();
    CPointTable* GetPointTable();
    PointInfo RecordOf(QPointF const& centre) const;

    // The overview.
    void AlphaFill(int width, int height, int x, int y, int alpha, QRect const& hole);
    void DrawInitialRect();
    void OnUpdateViewPort();

    void SetPictureCursor(char const* picture, int hotX, int hotY);
    static void SetHostCursor(char const* name);

    bool m_zoomed = false;
    QRect m_viewRect;
    QRect m_previousViewRect{0, 0, 0, 0};
    bool m_lightenPreview = false;
    QPoint m_clickPoint;
    int m_mode = kModeNone;
    QGraphicsItem* m_dragItem = nullptr;
    QPoint m_lastMovePoint;
    QPoint m_panDelta;
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
    QPoint m_imageOrigin;
    QRect m_shownRegion;
    FloatRect m_psImageRect{0, 0, 0, 0};
    double m_documentWidth = 0.0;
    double m_documentHeight = 0.0;
    QScrollBar* m_horizontalBar = nullptr;
    QScrollBar* m_verticalBar = nullptr;
    Core::Geo::CGeoreferenceInfo* m_georeference = nullptr;
    QRect m_scrollBase;
    bool m_hasGeoreference = false;
    int m_zoomLevel = 0;
    CPointTable* m_cachedPointTable = nullptr;
    FilterRecord const* m_record = nullptr;
};

} // namespace ORV::GCP
