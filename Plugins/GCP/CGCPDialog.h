#pragma once

#include "Common/Code/General/CString.h"
#include "Common/Code/Photoshop/FloatRect.h"
#include "Core/Geo/CControlPoints.h"
#include "Core/Geo/CGeoreferenceInfo.h"
#include "Platform/RezIvur/EMathTransformType.h"
#include "Plugins/GCP/CGCPDialogBase.h"
#include "Plugins/GCP/CGCPDocumentInfo.h"

#include <QPoint>

#include <optional>

class QImage;

namespace ORV::GCP
{

class COverviewDialog;
class CRasterViewWidget;

// The georeference dialog: the document's preview with its point markers, the overview window,
// the point table with residuals, the transform model and the maintenance mode. OK (and Cancel
// after an Apply that stored something) leaves the edited georeference in GetResult().
class CGCPDialog : public CGCPDialogBase
{
    Q_OBJECT
public:
    static QString const& kTipNonReprojectable();
    static QString const& kCantSavePointsWarning();
    static QString const& kRGB32PreviewWarning();
    static QString const& kSuggestTransformMessage();
    static QString const& kSuggestCoordinateSystemSpecifyMessage();
    static QString const& kGCPtoStdMessage();
    static QString const& kSwitchToStandardErrorMessage();
    static QString const& kWarningNoPointsLoaded();
    // The refusal of a file with more points than an import takes.
    static QString kErrorTooManyPoints(QString const& fileName, int count);
    static QString const& kOverviewDialogCaption();

    CGCPDialog(FloatRect imageBounds, CGCPDocumentInfo const& document, QWidget* parent = nullptr,
               char const* name = nullptr, bool modal = true, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CGCPDialog() override;

    // The georeference OK or Apply stored; none when nothing was stored.
    std::optional<Core::Geo::CGeoreferenceInfo> const& GetResult() const { return m_result; }
    bool GetTransformNow() const { return m_transformNow; }
    bool IsStandardMode() const { return m_isStandardMode; }
    bool IsGeoreferenced() const { return m_isGeoreferenced; }
    RezIvur::EMathTransformType GetModel() const { return m_model; }
    COverviewDialog* GetOverviewDialog() const { return m_overviewDialog; }
    CRasterViewWidget* GetOverviewView() const { return m_overviewView; }
    Core::Geo::CGeoreferenceInfo const& GetWorkingGeoreference() const { return m_georeference; }

    // Shows the overview window after the dialog (show() is not virtual).
    void setVisible(bool visible) override;

    // Tests: the once-per-process tip and the session's silenced box may show again.
    static void ResetSessionNoticesForTesting();

public slots:
    void OnOkButton() override;
    void OnApplyButton() override;
    void OnCancelButton() override;
    void OnModeZoomIn() override;
    void OnModeZoomOut() override;
    void OnModeZoomToPage() override;
    void OnModeAddPoints() override;
    void OnModeSelect() override;
    void OnModePan() override;
    void OnToggleOverview() override;
    void OnGCPMethodChanged(QString const& gcpMethod) override;
    void OnMouseMove(QPoint position);
    void OnTotalPointsChanged(int numberUsed, int totalPoints);
    void OnPointDataChanged();
    void PerformTransform();
    void CalculateAndDisplayRMSE();
    void CalculateAndDisplayRMSE(bool enoughPointsToCalculate);
    void OnImportPoints() override;
    void OnGCPMode(bool on) override;
    void OnStandardMode(bool on) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // A press anywhere in the dialog's window brings the overview window to the front once the
    // press has been handled, so a click into the dialog never hides the overview behind it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetupConnections();
    void CorrectDialogFeatures();
    void DisableOKButton(bool disable);
    void CreateOverviewDialog(QImage* image, FloatRect bounds);
    void LoadSavedDialogSettings();
    void SaveDialogLayoutSettings();
    void SaveGCPPoints(Core::Geo::CControlPoints const& points);
    void StoreGeoreference();
    void SetModeStandard();
    void SetModeGCP();
    void ApplyModeControlState(bool methodBoxEnabled);
    void LoadGCPPoints(FloatRect bounds);
    void UpdatePointsTableStatusbar();
    void SetModeRadio(QRadioButton* button);
    void SelectModelItem(RezIvur::EMathTransformType model);
    void FollowOKWithApply();
    static int ScreenHeight();
    // Why OK and Apply are off, in their tips; empty once they are on.
    void SetOKRefusal(QString const& why);
    QString TooFewPointsText(int used) const;
    // The height of the point table's pane that shows that many rows.
    int TablePaneHeight(int rows) const;
    // The overview window beside the dialog rather than over its image.
    void PlaceOverviewBesideDialog();
    // The split between the image and the point table that shows the table's rows.
    void ApplyDefaultSplit();
    unsigned short MinimumPoints(RezIvur::EMathTransformType model) const;

    bool m_isApplied = false;
    bool m_isRGB32 = false;
    bool m_isStandardMode = false;
    bool m_transformFailed = false;
    Common::CString m_pointsStatus;
    Common::CString m_forwardStatus;
    Common::CString m_inverseStatus;
    COverviewDialog* m_overviewDialog = nullptr;
    // Whether the overview window has its place: the one the user left it in, or beside the dialog.
    bool m_overviewPlaced = false;
    bool m_defaultSplitPending = false;
    CRasterViewWidget* m_overviewView = nullptr;
    CGCPDocumentInfo m_document;
    bool m_supportsReprojection = true;
    Core::Geo::CGeoreferenceInfo m_georeference;
    bool m_isGeoreferenced = false;
    RezIvur::EMathTransformType m_model = RezIvur::kAffineTransform;
    bool m_transformNow = false;
    int m_precision = 3;
    FloatRect m_bounds;
    std::optional<Core::Geo::CGeoreferenceInfo> m_result;
};

} // namespace ORV::GCP
