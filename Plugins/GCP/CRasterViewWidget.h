#pragma once

#include "Common/Code/General/CString.h"
#include "Common/Code/Photoshop/FloatRect.h"
#include "Plugins/GCP/PointInfo.h"

#include <QColor>
#include <QImage>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace ORV::Core::Geo
{
class CGeoreferenceInfo;
}

namespace ORV::GCP
{

// A view of the document's preview with the point markers: the georeference dialog's main view
// and the view of its overview window. The preview image fits the view; markers follow the
// point records the table and the other view send.
class CRasterViewWidget : public QWidget
{
    Q_OBJECT
public:
    // Canvas tools.
    enum EMode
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

    // One marker: where it sits and whether it is used and selected.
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
    FloatRect const& GetPSImageRect() const { return m_bounds; }
    // The view owns the image from now on.
    void LoadImage(QImage* image, bool isRGB32);
    QImage const* GetImage() const { return m_image.get(); }
    bool IsRGB32() const { return m_isRGB32; }
    void SetScaleFactor(double x, double y);
    void SetMode(int mode);
    int GetMode() const { return m_mode; }
    // Shows the whole image.
    void ZoomImageToPage();
    void SetGeoReference(Core::Geo::CGeoreferenceInfo& georeference);
    bool HasGeoReference() const { return m_georeference != nullptr; }
    void CleanUp();

    QMap<Common::CString, Marker> const& GetMarkers() const { return m_markers; }

public slots:
    void OnPointAdded(ORV::GCP::PointInfo* point, bool worldGiven);
    void OnPointDeleted(QStringList keys);
    void OnPointMoved(ORV::GCP::PointLookup points);
    void OnPointMoved(Common::CString key, QPoint pixel);
    void OnPointSelected(ORV::GCP::PointLookup points);
    void OnPointUsed(Common::CString key, bool used);
    void OnCenterPointChanged(double x, double y, QRect shown, bool zoomed);

signals:
    void MouseMove(QPoint position);
    void PointAdded(ORV::GCP::PointInfo* point, bool worldGiven);
    void PointMoved(ORV::GCP::PointLookup points);
    void PointSelected(ORV::GCP::PointLookup points);
    void CenterPointChanged(double x, double y, QRect shown, bool zoomed);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect ImageArea() const;

    FloatRect m_bounds{0, 0, 0, 0};
    std::unique_ptr<QImage> m_image;
    bool m_isRGB32 = false;
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
    int m_mode = kModeNone;
    Core::Geo::CGeoreferenceInfo* m_georeference = nullptr;
    QMap<Common::CString, Marker> m_markers;
};

} // namespace ORV::GCP
