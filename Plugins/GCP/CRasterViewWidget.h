#pragma once

#include "Common/Code/General/CString.h"
#include "Common/Code/Photoshop/FloatRect.h"
#include "Plugins/GCP/CCanvasView.h"
#include "Plugins/GCP/PointInfo.h"

#include <QColor>
#include <QImage>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QWidget>

struct FilterRecord;
class QGraphicsScene;

namespace ORV::Core::Geo
{
class CGeoreferenceInfo;
}

namespace ORV::GCP
{

// A view of the document with the point markers: the georeference dialog's main view and the
// view of its overview window. It holds the canvas and its view (CCanvasView), gives the view its
// room and passes the view's signals and the dialog's slots through.
class CRasterViewWidget : public QWidget
{
    Q_OBJECT
public:
    // Canvas tools.
    enum EMode
    {
        kModeAddPoints = CCanvasView::kModeAddPoints,
        kModeOverview = CCanvasView::kModeOverview,
        kModePan = CCanvasView::kModePan,
        kModeSelect = CCanvasView::kModeSelect,
        kModeMarquee = CCanvasView::kModeMarquee,
        kModeZoomIn = CCanvasView::kModeZoomIn,
        kModeZoomOut = CCanvasView::kModeZoomOut,
        kModeNone = CCanvasView::kModeNone
    };

    // One marker as the document sees it: its pixel and whether it is used and selected.
    struct Marker
    {
        QPoint pixel;
        bool used = true;
        bool selected = false;
    };

    explicit CRasterViewWidget(QWidget* parent = nullptr);
    ~CRasterViewWidget() override;

    void SetBackgroundColour(QColor const& colour);
    void SetPSImageRect(FloatRect const& bounds);
    FloatRect const& GetPSImageRect() const { return m_canvasView->GetPSImageRect(); }
    // A new preview item takes over image; lighten lightens every preview from now on.
    void LoadImage(QImage* image, bool lighten);
    QImage* GetImage() const { return m_canvasView->GetImage(); }
    QImage* GetPSImage(QRect const& source, QRect const& target) const;
    bool IsRGB32() const { return m_canvasView->GetLightenPreview(); }
    void SetScaleFactor(double x, double y);
    void GetScaleFactor(double& x, double& y) const;
    void SetMode(int mode);
    int GetMode() const { return m_canvasView->GetMode(); }
    void SetMouseTracking(bool on);
    // Shows the whole document.
    void ZoomImageToPage();
    void SetGeoReference(Core::Geo::CGeoreferenceInfo& georeference);
    bool HasGeoReference() const { return m_canvasView->HasGeoReference(); }
    // The filter call whose document the previews read.
    void SetFilterRecord(FilterRecord const* record);
    void CleanUp();

    CCanvasView* GetCanvasView() const { return m_canvasView; }
    QGraphicsScene* GetCanvas() const { return m_canvas; }
    QMap<Common::CString, Marker> GetMarkers() const;

public slots:
    void OnPointAdded(ORV::GCP::PointInfo* point, bool worldGiven);
    void OnPointDeleted(QStringList keys);
    void OnPointMoved(ORV::GCP::PointLookup points);
    void OnPointMoved(Common::CString key, QPoint pixel);
    void OnPointSelected(ORV::GCP::PointLookup points);
    void OnCenterPointChanged(double x, double y, QRect shown);
    void OnCenterPointChanged(double x, double y, QRect shown, bool zoomed);
    void OnPointUsed(Common::CString key, bool used);

signals:
    void PointAdded(ORV::GCP::PointInfo* point, bool worldGiven);
    void PointMoved(ORV::GCP::PointLookup points);
    void PointSelected(ORV::GCP::PointLookup points);
    void CenterPointChanged(double x, double y, QRect shown, bool zoomed);
    void MouseMove(QPoint position);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QGraphicsScene* m_canvas = nullptr;
    CCanvasView* m_canvasView = nullptr;
};

} // namespace ORV::GCP
