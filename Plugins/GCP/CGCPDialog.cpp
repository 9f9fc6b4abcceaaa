/*
 * Lets the user tie an image to world coordinates with control points, and hands back the
 * georeference fitted to them. Points come from the stored georeference, an imported file, clicks
 * in the raster view or typed rows; the point table gathers them, and Qt signals keep the raster
 * view and the overview in step with it. When the table asks for a new fit, PerformTransform
 * builds a transform from the points in use and the chosen model, and its outcome decides whether
 * OK and Apply can be pressed. OK and Apply copy the working georeference into m_result. The
 * constructor's order matters: views, then overview window, then showing and connecting, and last
 * the loading of points.
 */
#include "Plugins/GCP/CGCPDialog.h"

#include "Common/Code/General/CExceptionQTSignalConnectionFailed.h"
#include "Common/Code/GUI/CMessageBox.h"
#include "Common/Code/GUI/CPSMessageBox.h"
#include "Common/Code/GUI/CShowPreferenceStore.h"
#include "Common/Code/Photoshop/CPSPreferences.h"
#include "Common/Code/Photoshop/EPSPreferenceKey.h"
#include "Common/Code/Utilities/CommonConstants.h"
#include "Core/General/CFormatFile.h"
#include "Core/General/CModelsDB.h"
#include "Core/General/CPointsFile.h"
#include "Platform/RezIvur/BGeoReference.h"
#include "Platform/RezIvur/BMathTransform.h"
#include "Plugins/GCP/COverviewDialog.h"
#include "Plugins/GCP/CPointTable.h"
#include "Plugins/GCP/CRasterViewWidget.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QFileInfo>
#include <QScreen>
#include <QSplitter>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <exception>
#include <memory>

namespace ORV::GCP
{

namespace
{
using Common::Photoshop::CPSPreferences;
namespace Keys = Common::Photoshop;

// Once per process: the colour-mode tip was shown; the coordinate-system box was silenced.
bool s_tipShown = false;
bool s_coordinateSystemBoxSilenced = false;

constexpr char const* kDefaultGroup = CPSPreferences::kDefaultPreferenceGroup;
// The point table shows at least this many rows at the dialog's first size.
constexpr int kShownTableRows = 8;
// The image keeps at least this height when the table takes its rows.
constexpr int kLeastImageHeight = 200;
// Between the dialog and the overview window beside it.
constexpr int kOverviewGap = 8;

// Turns the success flag and output argument into an optional, so a preference that was never
// stored stays distinct from a stored zero. Callers that need two values can then test both before
// using either.
std::optional<int> ReadInteger(Keys::EPSPreferenceKey key)
{
    int value = 0;
    if (CPSPreferences::GetInteger(key, value, kDefaultGroup))
        return value;
    return std::nullopt;
}

QPixmap WarningPicture()
{
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(250, 200, 0));
    painter.setPen(QPen(Qt::black, 1));
    painter.drawPolygon(QPolygonF({QPointF(10, 1), QPointF(19, 18), QPointF(1, 18)}));
    painter.drawLine(QPointF(10, 6), QPointF(10, 12));
    painter.drawPoint(QPointF(10, 15));
    // The painter has to finish before the image it draws on is converted.
    painter.end();
    return QPixmap::fromImage(image);
}

// The 'f' format never switches to an exponent, which matters for large projected coordinates:
// 1234567.891 with precision 2 gives "1234567.89".
QString Fixed(double value, int precision)
{
    return QString::number(value, 'f', precision);
}
} // namespace

// The local static is translated at the first call and kept for the process, so a later change of
// translator does not reach it. The other message functions without arguments work the same way.
QString const& CGCPDialog::kTipNonReprojectable()
{
    static QString const text = tr(
        "Tip: Orvella does not support transforming images in the current colour mode. To enable the "
        "transformation methods please use the Image->Mode menu item to change the mode (e.g. to RGB/8-bit). "
        "Please see the documentation for more information.");
    return text;
}

QString const& CGCPDialog::kCantSavePointsWarning()
{
    static QString const text = tr("The specified file format does not support the storage of points. Points "
                                   "added will not be saved on exit.");
    return text;
}

QString const& CGCPDialog::kRGB32PreviewWarning()
{
    static QString const text =
        tr("The current image mode (RGB 32 bit) may cause \nthe preview image to display incorrectly.");
    return text;
}

// The %1 stays in the cached text; OnOkButton fills in the product name on a copy, so the static
// can be used again.
QString const& CGCPDialog::kSuggestTransformMessage()
{
    static QString const text =
        tr("The image should be transformed since it is no longer affine referenced. \nYou may choose to perform "
           "the transformation at a later time by accessing the Transform dialog from the main %1 palette.\n\nDo "
           "you want to transform this image now?");
    return text;
}

QString const& CGCPDialog::kSuggestCoordinateSystemSpecifyMessage()
{
    static QString const text =
        tr("The image should eventually be transformed since it is no longer affine referenced, however it is not "
           "assigned a coordinate system at the moment. You may choose to specify it first and then perform the "
           "transformation by accessing the Transform dialog from the main %1 palette.");
    return text;
}

QString const& CGCPDialog::kGCPtoStdMessage()
{
    static QString const text =
        tr("Converting to Standard mode will discard all entered points.  Do you want to proceed?");
    return text;
}

QString const& CGCPDialog::kSwitchToStandardErrorMessage()
{
    static QString const text = tr("Cannot derive georeferencing from the current list of points.");
    return text;
}

QString const& CGCPDialog::kWarningNoPointsLoaded()
{
    static QString const text = tr("There are no points to load in this file.");
    return text;
}

// Built anew at each call because name and count differ. The limit is the same constant that
// OnImportPoints compares the count with, so message and check cannot drift apart.
QString CGCPDialog::kErrorTooManyPoints(QString const& fileName, int count)
{
    return tr("\"%1\" gives %2 control points; at most %3 can be imported.")
        .arg(fileName)
        .arg(count)
        .arg(Core::Geo::CControlPoints::kMaxImportedPoints);
}

QString const& CGCPDialog::kOverviewDialogCaption()
{
    static QString const text = tr("Overview");
    return text;
}

// The two flags outlast a dialog, so a second dialog in the same process would otherwise skip the
// notices. Stored preferences are left as they are.
void CGCPDialog::ResetSessionNoticesForTesting()
{
    s_tipShown = false;
    s_coordinateSystemBoxSilenced = false;
}

CGCPDialog::CGCPDialog(FloatRect imageBounds, CGCPDocumentInfo const& document, QWidget* parent, char const* name,
                       bool modal, Qt::WindowFlags flags)
    : CGCPDialogBase(parent, name, modal, flags), m_document(document), m_bounds(imageBounds)
{
    m_precision = CPointTable::ReadPrecisionPreference();
    CorrectDialogFeatures();

    m_supportsReprojection = document.m_supportsReprojection;
    // The flag is set after the first tip whatever the user answers, so later dialogs in this
    // process go without it, apart from the lasting "don't show" preference that the box handles
    // by its key.
    if (!m_supportsReprojection && !s_tipShown)
    {
        Common::Photoshop::CPSMessageBox tip(Common::kProductName(), kTipNonReprojectable(),
                                             CMessageBoxBase::Information, CMessageBoxBase::Ok, 0, 0,
                                             Keys::kPSPrefDontShowControlPointDialogMessage1,
                                             Common::GUI::CMessageBox::kTipMessage(), this);
        tip.exec();
        s_tipShown = true;
    }

    m_transformNow = false;
    rasterView->SetPSImageRect(imageBounds);
    rasterView->SetFilterRecord(document.m_record);
    // These two preferences hold the dialog's width and the height of the upper splitter pane, as
    // SaveDialogLayoutSettings wrote them. If either is absent or not positive, the widget's
    // present size replaces both. The results must be at least 1, since the scale factors divide
    // by them.
    int previewWidth = ReadInteger(Keys::kPSPrefControlPointDialogLayout1).value_or(0);
    int previewHeight = ReadInteger(Keys::kPSPrefControlPointDialogLayout3).value_or(0);
    if (previewWidth <= 0 || previewHeight <= 0)
    {
        previewWidth = std::max(1, rasterView->width());
        previewHeight = std::max(1, rasterView->height());
    }
    // A QRect made from two corner points includes both, so its width is right - left + 1: bounds
    // from 0 to 999 give 1000. The casts drop fractions.
    QRect const imageRect(QPoint(static_cast<int>(imageBounds.left), static_cast<int>(imageBounds.top)),
                          QPoint(static_cast<int>(imageBounds.right), static_cast<int>(imageBounds.bottom)));

    m_isRGB32 = document.m_colourMode == 'RGBC' && document.m_colourDepth == 32;
    if (m_isRGB32)
    {
        warningPixmap->setPixmap(WarningPicture());
        warningPixmap->setToolTip(kRGB32PreviewWarning());
    }

    m_isStandardMode = false;
    m_transformFailed = false;
    auto* blank = new QImage(previewWidth, previewHeight, QImage::Format_RGB888);
    blank->fill(Qt::white);
    rasterView->LoadImage(blank, m_isRGB32);
    rasterView->SetScaleFactor(static_cast<double>(imageRect.width()) / previewWidth,
                               static_cast<double>(imageRect.height()) / previewHeight);
    rasterView->SetMode(CRasterViewWidget::kModeNone);
    rasterView->ZoomImageToPage();

    // The list's order has to match the values of EMathTransformType, because the combo box index
    // is used as the model type here, in SelectModelItem and in SetModeStandard.
    QStringList models;
    Core::CModelsDB::Get()->GetModelsList(models);
    transformationComboBox->addItems(models);
    // Without reprojection the model is held at affine and the box is locked;
    // ApplyModeControlState keeps it locked when the mode changes later.
    if (!m_supportsReprojection)
    {
        transformationComboBox->setCurrentIndex(RezIvur::kAffineTransform);
        transformationComboBox->setEnabled(false);
    }

    // A georeference without a usable transform counts as none: the views and the table only ever
    // hold one they can map pixels with.
    if (document.m_georeference)
        m_georeference = *document.m_georeference;
    // A georeference that fails this test still stays in m_georeference, and the first successful
    // fit puts its transform into that copy. Until then m_isGeoreferenced is what the rest of the
    // dialog goes by.
    if (document.m_georeference && document.m_georeference->IsValid())
    {
        m_model = m_georeference.GetModel();
        rasterView->SetGeoReference(m_georeference);
        m_pointTable->SetGeoReference(m_georeference);
        m_isGeoreferenced = true;
        if (!document.m_formatStoresPoints)
        {
            Common::Photoshop::CPSMessageBox warning(Common::kProductName(), kCantSavePointsWarning(),
                                                     CMessageBoxBase::Warning, CMessageBoxBase::Ok, 0, 0,
                                                     Keys::kPSPrefDontShowControlPointDialogMessage2,
                                                     Common::GUI::CMessageBox::kDontShowDefaultMessage(), this);
            warning.exec();
        }
    }
    else
    {
        // Affine is the starting model when there is nothing to read one from. The mode choice
        // stays locked until PerformTransform gets its first fit.
        m_model = RezIvur::kAffineTransform;
        m_isGeoreferenced = false;
        modeGroupBox->setEnabled(false);
    }
    SelectModelItem(m_model);

    std::unique_ptr<QImage> overview;
    // The picture is fitted into a 250 by 250 square with its proportions kept, so 1000 by 500
    // becomes 250 by 125. Without a preview a white square takes its place.
    if (!document.m_preview.isNull())
        overview = std::make_unique<QImage>(document.m_preview.scaled(250, 250, Qt::KeepAspectRatio));
    else
    {
        overview = std::make_unique<QImage>(250, 250, QImage::Format_RGB888);
        overview->fill(Qt::white);
    }
    CreateOverviewDialog(overview.release(), imageBounds);

    // The overview window must exist by now, because show() runs setVisible, which shows or hides
    // it. The settings come before show() because they may leave a default split pending, which
    // setVisible carries out. The connections must be in place before points are loaded below, or
    // the views, the status line and the fit would miss the table's signals.
    LoadSavedDialogSettings();
    show();
    setFocus();
    SetupConnections();

    // A georeference kept by its transform opens in Standard mode, where SetModeStandard makes the
    // corner points itself. Otherwise the stored points or corners are loaded for editing.
    if (m_georeference.IsValid() &&
        m_georeference.GetMaintenanceMode() == Common::Geo::eGeoreferenceMaintenanceModeTransform)
        SetModeStandard();
    else
    {
        // Without a georeference neither mode is selected until the first fit selects GCP mode.
        SetModeRadio(m_isGeoreferenced ? gcpModeRadioButton : nullptr);
        LoadGCPPoints(imageBounds);
    }
    DisableOKButton(!m_isGeoreferenced);
    // A reason already set by a failed fit while loading is kept; the count of missing points is
    // given when there is none.
    if (!m_isGeoreferenced && buttonOK->toolTip().isEmpty())
        SetOKRefusal(TooFewPointsText(m_pointTable->GetNumberPointsUsed()));
    // Loading the points can switch Apply on through the connected signals, and DisableOKButton
    // sets it too. Nothing has been edited yet, so it is switched off last.
    buttonApply->setEnabled(false);
    buttonOK->setFocus();
}

// This body runs before the base class destructors, in which Qt deletes child widgets, so both
// views can still be called here.
CGCPDialog::~CGCPDialog()
{
    if (m_overviewView)
        m_overviewView->CleanUp();
    if (m_overviewDialog)
        m_overviewDialog->hide();
    rasterView->CleanUp();
}

// With click focus the tool buttons are left out of the Tab order, and the keyboard moves between
// the other controls.
void CGCPDialog::CorrectDialogFeatures()
{
    buttonToggleOverview->setFixedHeight(35);
    for (QToolButton* button : {buttonAddPoints, buttonSelect, buttonPan, buttonZoomIn, buttonZoomOut})
        button->setFocusPolicy(Qt::ClickFocus);
}

// Ties the table, the raster view and the overview together so that a point added, moved,
// selected, used or deleted in one reaches those that show it. Fits are requested by the table's
// UpdateTransform alone. The overview view must have been created before this is called.
void CGCPDialog::SetupConnections()
{
    using Table = CPointTable;
    using View = CRasterViewWidget;
    bool ok = true;
    // The connection is made before check() is entered, so a failure does not stop the later ones
    // from being tried. The result is gathered in ok and tested once at the end.
    auto const check = [&ok](QMetaObject::Connection const& connection) { ok = ok && static_cast<bool>(connection); };
    check(connect(rasterView, &View::MouseMove, this, &CGCPDialog::OnMouseMove));
    check(connect(buttonDelete, &QPushButton::clicked, m_pointTable, &Table::DeleteSelectedPoints));
    check(connect(buttonAdd, &QPushButton::clicked, m_pointTable, &Table::OnAddNewEntry));
    check(connect(buttonImport, &QPushButton::clicked, this, &CGCPDialog::OnImportPoints));
    check(connect(m_pointTable, &Table::TotalPointsUsed, this, &CGCPDialog::OnTotalPointsChanged));
    check(connect(rasterView, &View::PointMoved, this, &CGCPDialog::OnPointDataChanged));
    check(connect(m_pointTable, &Table::PointMoved, this, &CGCPDialog::OnPointDataChanged));
    check(connect(m_pointTable, &Table::PointDataChanged, this, &CGCPDialog::OnPointDataChanged));
    check(connect(rasterView, &View::PointAdded, m_overviewView, &View::OnPointAdded));
    // OnPointMoved is overloaded, so each connection has to name the signature. Moves from the
    // raster view reach the overview as a PointLookup, moves from the table as a string and a
    // pixel position.
    check(connect(rasterView, &View::PointMoved, m_overviewView, qOverload<PointLookup>(&View::OnPointMoved)));
    using Centre = void (View::*)(double, double, QRect, bool);
    // The views are linked both ways: recentring either one moves the other. The cast picks the
    // overload with four parameters.
    check(connect(rasterView, &View::CenterPointChanged, m_overviewView, static_cast<Centre>(&View::OnCenterPointChanged)));
    check(connect(m_overviewView, &View::CenterPointChanged, rasterView, static_cast<Centre>(&View::OnCenterPointChanged)));
    check(connect(rasterView, &View::PointAdded, m_pointTable, &Table::OnPointAdded));
    check(connect(rasterView, &View::PointMoved, m_pointTable, &Table::OnPointMoved));
    check(connect(m_pointTable, &Table::PointDeleted, rasterView, &View::OnPointDeleted));
    check(connect(m_pointTable, &Table::PointDeleted, m_overviewView, &View::OnPointDeleted));
    check(connect(rasterView, &View::PointSelected, m_pointTable, &Table::OnPointSelected));
    check(connect(m_pointTable, &Table::PointSelected, rasterView, &View::OnPointSelected));
    check(connect(m_pointTable, &Table::PointAdded, rasterView, &View::OnPointAdded));
    check(connect(m_pointTable, &Table::PointMoved, rasterView,
                  qOverload<Common::CString, QPoint>(&View::OnPointMoved)));
    check(connect(m_pointTable, &Table::PointMoved, m_overviewView,
                  qOverload<Common::CString, QPoint>(&View::OnPointMoved)));
    check(connect(m_pointTable, &Table::PointUsed, rasterView, &View::OnPointUsed));
    check(connect(m_pointTable, &Table::PointUsed, m_overviewView, &View::OnPointUsed));
    check(connect(m_pointTable, &Table::UpdateTransform, this, &CGCPDialog::PerformTransform));
    // The overview can be closed by other means than the toggle button, so the button follows the
    // window. Its signals are blocked meanwhile, or unchecking it could set off another toggle.
    if (m_overviewDialog)
        check(connect(m_overviewDialog, &COverviewDialog::Hidden, this, [this] {
            QSignalBlocker const quiet(buttonToggleOverview);
            buttonToggleOverview->setChecked(false);
        }));
    // A missing connection would leave the views and the table showing different points without
    // any sign of it, so the dialog refuses to open instead.
    if (!ok)
        throw Common::CExceptionQTSignalConnectionFailed("GCP/CGCPDialog", __LINE__);
}

// Measures the primary screen, which need not be the one the dialog is on. Without a screen the
// result is 0, and the callers then take their smallest sizes.
int CGCPDialog::ScreenHeight()
{
    QScreen const* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

// Builds the small window and its view but leaves it hidden; setVisible decides whether it
// appears. The image pointer goes on to LoadImage, so the caller must not delete it.
void CGCPDialog::CreateOverviewDialog(QImage* image, FloatRect bounds)
{
    setModal(false);
    m_overviewDialog = new COverviewDialog(this, "Overview", true, Qt::Tool);
    m_overviewDialog->setWindowTitle(kOverviewDialogCaption());
    m_overviewDialog->hide();
    // Equal minimum and maximum sizes fix the window at 250 pixels square, or 150 on screens up to
    // 600 pixels high.
    int const side = ScreenHeight() > 600 ? 250 : 150;
    m_overviewDialog->resize(side, side);
    m_overviewDialog->setMinimumSize(side, side);
    m_overviewDialog->setMaximumSize(side, side);
    m_overviewView = new CRasterViewWidget(m_overviewDialog);
    m_overviewView->setObjectName(QStringLiteral("overviewView"));
    m_overviewView->SetBackgroundColour(QColor(172, 168, 153));
    m_overviewView->SetPSImageRect(bounds);
    m_overviewView->SetFilterRecord(m_document.m_record);
    m_overviewView->SetMode(CRasterViewWidget::kModeOverview);
    m_overviewView->LoadImage(image, m_isRGB32);
    // Without tracking, the view gets move events only while a mouse button is held down.
    m_overviewView->setMouseTracking(false);
    m_overviewView->resize(side, side);
    int x = 0, y = 0;
    // Records whether a position had been stored. If not, the window is placed beside the dialog
    // when first shown, since the dialog's own position is not settled yet.
    m_overviewPlaced = CPSPreferences::GetPoint(Keys::kPSPrefControlPointDialogPosition, x, y, kDefaultGroup);
    if (m_overviewPlaced)
        m_overviewDialog->move(x, y);
    m_overviewDialog->setModal(false);
}

// Restores the dialog's size and the splitter's panes, each as a pair: if one value of a pair is
// missing, the other is ignored and a default for the screen height is used.
void CGCPDialog::LoadSavedDialogSettings()
{
    int const screenHeight = ScreenHeight();
    std::optional<int> const width = ReadInteger(Keys::kPSPrefControlPointDialogLayout1);
    std::optional<int> const height = ReadInteger(Keys::kPSPrefControlPointDialogLayout2);
    if (width && height)
        resize(*width, *height);
    else
    {
        // The default width follows the table's columns. The limits are strict, so a screen
        // exactly 768 high gets a dialog 550 high, not 750.
        int const length = m_pointTable->GetTableLength();
        if (screenHeight > 768)
            resize(length + 100, 750);
        else if (screenHeight > 600)
            resize(length, 550);
        else
            resize(length, 450);
    }
    std::optional<int> const first = ReadInteger(Keys::kPSPrefControlPointDialogLayout3);
    std::optional<int> const second = ReadInteger(Keys::kPSPrefControlPointDialogLayout4);
    if (first && second)
        splitter->setSizes({*first, *second});
    else
    {
        // A first estimate: 170 pixels for the table pane, plus the rows already loaded when the
        // screen is over 600 high.
        int tablePane = 170;
        if (screenHeight > 600 && m_pointTable->rowCount() > 0)
            tablePane += m_pointTable->rowCount() * m_pointTable->rowHeight(0);
        // The this-> is needed because the local optional named height hides the method. A dialog
        // 450 high with an estimate of 170 gives 280 and 170.
        splitter->setSizes({this->height() - tablePane, tablePane});
        // The dialog of a tall screen has room for the table's rows; that split is set once the
        // dialog is laid out on the screen, where the table's surroundings are known.
        m_defaultSplitPending = screenHeight > 768;
    }
}

// Works out the pane height that leaves room for the given number of rows. If the pane is now 300
// high and the viewport 180, the surroundings take 120; 8 rows of 24 then need 120 + 192 = 312.
// The measurements mean something only once the dialog is laid out.
int CGCPDialog::TablePaneHeight(int rows) const
{
    // The pane's own rows (its buttons and status line), the table's header, frame and scroll bar:
    // all of the laid-out pane but the rows' viewport.
    QWidget const* pane = splitter->widget(1);
    int const around = pane != nullptr ? pane->height() - m_pointTable->viewport()->height() : 0;
    return around + rows * m_pointTable->verticalHeader()->defaultSectionSize();
}

// Runs once, from setVisible, after the dialog is on the screen. The flag is cleared first, so
// hiding and showing again keeps the split the user has set.
void CGCPDialog::ApplyDefaultSplit()
{
    m_defaultSplitPending = false;
    // The table pane may take all but 200 pixels, or half of the height if that is more. With 600
    // in total the limit is 400; with 300 it is 150, since 300 - 200 = 100 would be less than
    // half.
    int const total = splitter->height();
    int const tablePane =
        std::min(TablePaneHeight(std::max(kShownTableRows, m_pointTable->rowCount())), std::max(total / 2, total - kLeastImageHeight));
    splitter->setSizes({total - tablePane, tablePane});
    // The pane's layout settles once it has its height: give the rows what it took from them.
    int const shortfall = kShownTableRows * m_pointTable->verticalHeader()->defaultSectionSize() - m_pointTable->viewport()->height();
    if (shortfall > 0 && total - tablePane - shortfall >= kLeastImageHeight)
        splitter->setSizes({total - tablePane - shortfall, tablePane + shortfall});
}

// Must run when the dialog has its place on the screen, as it works from the dialog's frame.
void CGCPDialog::PlaceOverviewBesideDialog()
{
    QScreen const* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    QRect const area = screen != nullptr ? screen->availableGeometry() : QRect();
    // QRect::right() is the last column inside, hence the + 1 and - 1 below. A frame starting at
    // 100 and 800 wide ends at 899, so the overview starts at 908. If it is 250 wide and the
    // screen ends at 1023, it does not fit there, and the left side gives 100 - 8 - 250 = -158,
    // which the clamp brings back to the screen's edge, over the dialog.
    QRect const dialog = frameGeometry();
    QSize const size = m_overviewDialog->frameGeometry().size();
    // Right of the dialog, else left of it, top edges level; inside the screen.
    QPoint at(dialog.right() + 1 + kOverviewGap, dialog.top());
    if (!area.isEmpty() && at.x() + size.width() - 1 > area.right())
        at.setX(dialog.left() - kOverviewGap - size.width());
    if (!area.isEmpty())
    {
        // std::clamp requires the lower bound not to exceed the upper one. The inner max ensures
        // that when the window is larger than the free area, and the window then starts at the
        // area's left or top edge.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())));
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height())));
    }
    m_overviewDialog->move(at);
    // From now on the window keeps the place the user gives it; hiding and showing do not move it
    // back.
    m_overviewPlaced = true;
}

// Must run before done(): that hides the dialog and the overview with it, and the overview's
// Hidden signal unchecks the toggle button whose state is stored here.
void CGCPDialog::SaveDialogLayoutSettings()
{
    // The key names do not tell what they hold. The "Size" key takes the dialog's position and the
    // "Position" key that of the overview; Layout1 and Layout2 are the dialog's width and height,
    // Layout3 and Layout4 the splitter panes.
    CPSPreferences::SetPoint(Keys::kPSPrefControlPointDialogSize, pos().x(), pos().y(), kDefaultGroup);
    if (m_overviewDialog)
        CPSPreferences::SetPoint(Keys::kPSPrefControlPointDialogPosition, m_overviewDialog->pos().x(),
                                 m_overviewDialog->pos().y(), kDefaultGroup);
    CPSPreferences::SetInteger(Keys::kPSPrefControlPointDialogLayout1, width(), kDefaultGroup);
    CPSPreferences::SetInteger(Keys::kPSPrefControlPointDialogLayout2, height(), kDefaultGroup);
    QList<int> const sizes = splitter->sizes();
    if (sizes.size() == 2)
    {
        CPSPreferences::SetInteger(Keys::kPSPrefControlPointDialogLayout3, sizes[0], kDefaultGroup);
        CPSPreferences::SetInteger(Keys::kPSPrefControlPointDialogLayout4, sizes[1], kDefaultGroup);
    }
    CPSPreferences::SetBoolean(Keys::kPSPrefControlPointDialogShown, buttonToggleOverview->isChecked(),
                               kDefaultGroup);
}

// Keeps the overview in step with the dialog. The constructor's show() comes through here as well,
// before the signals are connected.
void CGCPDialog::setVisible(bool visible)
{
    // The base call comes first: the native window that takes the event filter, and the laid-out
    // sizes that ApplyDefaultSplit measures, are there only afterwards.
    CGCPDialogBase::setVisible(visible);
    if (visible && m_defaultSplitPending)
        ApplyDefaultSplit();
    if (!m_overviewDialog)
        return;
    // The window sees every press in the dialog before the widget under the pointer does.
    if (visible && windowHandle())
        windowHandle()->installEventFilter(this);
    if (!visible)
    {
        m_overviewDialog->hide();
        return;
    }
    // With no stored choice the overview is shown.
    bool shown = true;
    if (!CPSPreferences::GetBoolean(Keys::kPSPrefControlPointDialogShown, shown, kDefaultGroup))
        shown = true;
    {
        // The button is set to match without sending its signals, so that no slot toggles the
        // window a second time. The braces end the blocking right after.
        QSignalBlocker const quiet(buttonToggleOverview);
        buttonToggleOverview->setChecked(shown);
    }
    if (shown)
    {
        if (!m_overviewPlaced)
            PlaceOverviewBesideDialog();
        m_overviewDialog->show();
        m_overviewDialog->raise();
    }
    else
        m_overviewDialog->hide();
}

// Goes by whether the window is visible, not by the button's state, so it acts correctly even if
// the two disagree. After hiding, the dialog is made the active window again.
void CGCPDialog::OnToggleOverview()
{
    if (!m_overviewDialog)
        return;
    if (m_overviewDialog->isVisible())
    {
        m_overviewDialog->hide();
        activateWindow();
    }
    else
    {
        if (!m_overviewPlaced)
            PlaceOverviewBesideDialog();
        m_overviewDialog->show();
    }
}

void CGCPDialog::OnModeAddPoints()
{
    rasterView->SetMode(CRasterViewWidget::kModeAddPoints);
}

void CGCPDialog::OnModeSelect()
{
    rasterView->SetMode(CRasterViewWidget::kModeSelect);
}

void CGCPDialog::OnModePan()
{
    rasterView->SetMode(CRasterViewWidget::kModePan);
}

void CGCPDialog::OnModeZoomIn()
{
    rasterView->SetMode(CRasterViewWidget::kModeZoomIn);
}

void CGCPDialog::OnModeZoomOut()
{
    rasterView->SetMode(CRasterViewWidget::kModeZoomOut);
}

// Unlike the mode methods above, this acts once and leaves the raster view's current mode as it
// is.
void CGCPDialog::OnModeZoomToPage()
{
    rasterView->ZoomImageToPage();
}

// Sets OK and Apply together and moves the default to Cancel when OK is off, which decides what
// Enter does in keyPressEvent. Callers that want Apply off while OK is on must switch it off
// afterwards.
void CGCPDialog::DisableOKButton(bool disable)
{
    buttonOK->setEnabled(!disable);
    buttonApply->setEnabled(!disable);
    buttonOK->setDefault(!disable);
    buttonCancel->setDefault(disable);
}

// Called after a change, so that Apply becomes available again once the constructor or an earlier
// Apply has switched it off. While no fit exists OK is disabled, and Apply stays disabled with it.
void CGCPDialog::FollowOKWithApply()
{
    buttonApply->setEnabled(buttonOK->isEnabled());
}

// Takes the place of QDialog's own handling, so Escape goes through OnCancelButton, which may
// still accept the dialog after an Apply. Enter presses whichever of OK and Cancel is the default
// and enabled; other keys are passed on unhandled.
void CGCPDialog::keyPressEvent(QKeyEvent* event)
{
    switch (event->key())
    {
    case Qt::Key_Escape:
        event->accept();
        OnCancelButton();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (buttonOK->isEnabled() && buttonOK->isDefault())
        {
            event->accept();
            OnOkButton();
        }
        else if (buttonCancel->isEnabled() && buttonCancel->isDefault())
        {
            event->accept();
            OnCancelButton();
        }
        return;
    default:
        event->ignore();
        return;
    }
}

// Keeps the overview above the dialog when a click brings the dialog forward. The event itself
// goes on to the base class and is not held back here.
bool CGCPDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (m_overviewDialog && watched == windowHandle() && event->type() == QEvent::MouseButtonPress)
    {
        // Queued: the press reaches its widget first.
        COverviewDialog* const overview = m_overviewDialog;
        // The overview is also the context object, so Qt drops the queued call if the window is
        // destroyed before it runs.
        QMetaObject::invokeMethod(
            overview,
            [overview] {
                if (overview->isVisible())
                    overview->raise();
            },
            Qt::QueuedConnection);
    }
    return CGCPDialogBase::eventFilter(watched, event);
}

// Decides by the maintenance mode whether the points are written into the georeference. In other
// modes than these two it does nothing.
void CGCPDialog::SaveGCPPoints(Core::Geo::CControlPoints const& points)
{
    switch (m_georeference.GetMaintenanceMode())
    {
    case Common::Geo::eGeoreferenceMaintenanceModePoints:
        m_georeference.SetControlPoints(points, m_model);
        break;
    case Common::Geo::eGeoreferenceMaintenanceModeTransform:
        // Four or fewer points with an affine model are not stored, which covers the corners that
        // SetModeStandard generates: they come from the transform and add nothing to it. A fifth
        // point, or another model, makes the points worth keeping.
        if (points.size() > 4 || m_model != RezIvur::kAffineTransform)
            m_georeference.SetControlPoints(points, m_model);
        break;
    default:
        break;
    }
}

// Only complete rows are stored: a row with an empty cell is no control point.
void CGCPDialog::StoreGeoreference()
{
    // Without a current fit m_result is left alone, so what an earlier Apply stored still stands.
    if (!m_isGeoreferenced)
        return;
    SaveGCPPoints(m_pointTable->GetControlPoints(false));
    m_result = m_georeference;
}

void CGCPDialog::OnOkButton()
{
    // A cell still being edited is closed first, so that what was typed there is in the table
    // before the points are read.
    m_pointTable->EndEditCurrentCell(true);
    StoreGeoreference();
    SaveDialogLayoutSettings();
    // Set when the method was changed from affine to another model. The question is put only if
    // there is a coordinate system, and No clears the request; without one the user is told to
    // specify it first.
    if (m_transformNow)
    {
        QString const product = Common::kProductName();
        if (m_georeference.HasCoordinateSystem())
        {
            int const answer = Common::GUI::CMessageBox::question(
                this, product, kSuggestTransformMessage().arg(product), CMessageBoxBase::Yes | CMessageBoxBase::Default,
                CMessageBoxBase::No | CMessageBoxBase::Escape);
            if (answer == CMessageBoxBase::No)
                m_transformNow = false;
        }
        else if (!s_coordinateSystemBoxSilenced)
        {
            Common::Photoshop::CPSMessageBox box(product, kSuggestCoordinateSystemSpecifyMessage().arg(product),
                                                 CMessageBoxBase::Information, CMessageBoxBase::Ok, 0, 0,
                                                 Keys::kPSPrefDontShowControlPointCoordSysMessage,
                                                 Common::GUI::CMessageBox::kDontShowThisSessionMessage(), nullptr);
            box.exec();
            // The tick silences the box for this session only: the flag keeps it, the key goes back.
            using Store = Common::GUI::CShowPreferenceStore;
            bool silenced = false;
            if (Store::Get().GetBoolean(Store::EKeyKind::eHost, Keys::kPSPrefDontShowControlPointCoordSysMessage,
                                        silenced, Store::kDontShowPreferenceGroup()))
                s_coordinateSystemBoxSilenced = silenced;
            if (silenced)
                Store::Get().SetBoolean(Store::EKeyKind::eHost, Keys::kPSPrefDontShowControlPointCoordSysMessage, false,
                                        Store::kDontShowPreferenceGroup());
        }
    }
    done(QDialog::Accepted);
}

// Apply stores what OK would; Cancel afterwards accepts only when Apply stored something.
void CGCPDialog::OnApplyButton()
{
    buttonApply->setEnabled(false);
    m_pointTable->EndEditCurrentCell(true);
    StoreGeoreference();
    SaveDialogLayoutSettings();
    // Once true it stays true. An Apply that stored nothing, because there is no fit and none was
    // stored before, does not count.
    m_isApplied = m_isApplied || m_result.has_value();
}

// After an Apply the caller gets what that Apply stored; later edits are left out, because
// StoreGeoreference is not run here. The layout is saved only on the rejecting path, as Apply has
// saved it already.
void CGCPDialog::OnCancelButton()
{
    if (m_isApplied)
    {
        done(QDialog::Accepted);
        return;
    }
    SaveDialogLayoutSettings();
    done(QDialog::Rejected);
}

// For a model that the list does not know, the answer is 3, as for an affine fit: six
// coefficients, with two equations from each point.
unsigned short CGCPDialog::MinimumPoints(RezIvur::EMathTransformType model) const
{
    Core::CModelInfo const* info = Core::CModelsDB::Get()->GetModelByID(model);
    return info ? info->GetMinPointsCount() : 3;
}

// A type with no entry in the box leaves the selection unchanged.
void CGCPDialog::SelectModelItem(RezIvur::EMathTransformType model)
{
    if (model >= 0 && model < transformationComboBox->count())
        transformationComboBox->setCurrentIndex(model);
}

// The one place where a fit is made. It reads the table and m_model, so both must be up to date
// before the call, and it leaves either a working georeference with OK enabled or a reason why
// there is none.
void CGCPDialog::PerformTransform()
{
    Core::Geo::CControlPoints const points = m_pointTable->GetControlPoints(true);
    // Shared by both ways of failing. The last good transform stays in m_georeference, so
    // m_isGeoreferenced, not the transform's presence, tells whether the present points give a
    // fit.
    auto const fail = [this](bool thrown, QString const& why) {
        m_pointTable->CalculateErrors(m_georeference, false);
        CalculateAndDisplayRMSE(false);
        m_isGeoreferenced = false;
        DisableOKButton(true);
        SetOKRefusal(why);
        modeGroupBox->setEnabled(false);
        // Having too few points is an ordinary state while points are entered and does not count
        // as a failed transform. A fit that throws does, and SetModeStandard goes back to the
        // former state on it.
        m_transformFailed = thrown;
    };
    int const used = m_pointTable->GetNumberPointsUsed();
    if (used < MinimumPoints(m_model))
    {
        fail(false, TooFewPointsText(used));
        return;
    }
    try
    {
        // Built as a separate object first, so that if the fit throws here, m_georeference has not
        // been touched.
        RezIvur::BMathTransform const transform(m_model, points.ToBPointPairVector(),
                                                static_cast<unsigned int>(m_document.m_geometry.width),
                                                static_cast<unsigned int>(m_document.m_geometry.height), true);
        // A document without a georeference gets an empty one for the transform to go into.
        if (!m_georeference.HasBGeoreference())
            m_georeference.SetBGeoreference(RezIvur::BGeoReference());
        m_georeference.SetMathTransform(transform);
        // Errors are computed against the transform just set, and the residuals shown next are
        // read from the table, so this order is needed.
        m_pointTable->CalculateErrors(m_georeference, true);
        CalculateAndDisplayRMSE(true);
        // Runs only on the change from no fit to a fit, and undoes what fail() switched off.
        if (!m_isGeoreferenced)
        {
            m_isGeoreferenced = true;
            rasterView->SetGeoReference(m_georeference);
            m_pointTable->SetGeoReference(m_georeference);
            DisableOKButton(false);
            SetOKRefusal(QString());
            modeGroupBox->setEnabled(true);
            // Ends the state with neither mode selected, in which a dialog without a georeference
            // opens.
            if (!m_isStandardMode && !gcpModeRadioButton->isChecked())
                SetModeRadio(gcpModeRadioButton);
        }
        m_transformFailed = false;
    }
    catch (std::exception const& error)
    {
        // Both texts go in with a single arg() call, so a marker such as %2 inside the exception's
        // text is not replaced.
        fail(true, tr("The points give no %1 fit: %2").arg(transformationComboBox->currentText(), QString::fromLocal8Bit(error.what())));
    }
}

// The verb follows the count: one point gives "1 is in use", none gives "0 are in use".
QString CGCPDialog::TooFewPointsText(int used) const
{
    return tr("%1 needs at least %2 points in use; %3 %4 in use.")
        .arg(transformationComboBox->currentText())
        .arg(MinimumPoints(m_model))
        .arg(used)
        .arg(used == 1 ? tr("is") : tr("are"));
}

// The reason shows as a tooltip on both buttons; an empty string removes it.
void CGCPDialog::SetOKRefusal(QString const& why)
{
    buttonOK->setToolTip(why);
    buttonApply->setToolTip(why);
}

// Does nothing for an unknown name or the model already in use. Because of that SetModeStandard
// can set the combo box and then call this directly: if the change has already been handled, the
// second call has no effect.
void CGCPDialog::OnGCPMethodChanged(QString const& gcpMethod)
{
    Core::CModelInfo const* info = Core::CModelsDB::Get()->GetModelByName(gcpMethod);
    if (!info || info->GetType() == m_model)
        return;
    // Leaving affine means the image's pixels no longer lie on an affine grid, so OnOkButton will
    // suggest transforming it.
    if (m_model == RezIvur::kAffineTransform && info->GetType() != RezIvur::kAffineTransform)
        m_transformNow = true;
    // Must come before the fit, which reads m_model. Apply is updated after the fit, since the fit
    // decides whether OK is enabled.
    m_model = info->GetType();
    PerformTransform();
    FollowOKWithApply();
}

void CGCPDialog::CalculateAndDisplayRMSE()
{
    CalculateAndDisplayRMSE(true);
}

void CGCPDialog::CalculateAndDisplayRMSE(bool enoughPointsToCalculate)
{
    if (enoughPointsToCalculate)
    {
        m_forwardStatus = QStringLiteral("%1: %2").arg(tr("Forward Residual"), Fixed(m_pointTable->GetForwardRMSE(), m_precision));
        m_inverseStatus = QStringLiteral("%1: %2").arg(tr("Inverse Residual"), Fixed(m_pointTable->GetInverseRMSE(), m_precision));
    }
    else
    {
        // Without a fit the first field tells how many points the model needs, and the second is
        // emptied so that the status line drops it. The model's name is looked up for translation
        // at run time and appears unchanged if there is no entry.
        m_forwardStatus = QStringLiteral("%1 %2: %3")
                              .arg(tr("Points required for "),
                                   tr(transformationComboBox->currentText().toUtf8().constData()) + tr(" Transform"),
                                   QString::number(MinimumPoints(m_model)));
        m_inverseStatus.clear();
    }
    UpdatePointsTableStatusbar();
}

// Delete needs at least one row and is off in Standard mode, where the corner points are locked.
// With 3 of 5 points in use the text reads "Total Points Used: 3 of 5".
void CGCPDialog::OnTotalPointsChanged(int numberUsed, int totalPoints)
{
    if (totalPoints > 0)
    {
        m_pointsStatus = QStringLiteral("%1: %2 of %3")
                             .arg(tr("Total Points Used"), QString::number(numberUsed), QString::number(totalPoints));
        buttonDelete->setEnabled(!m_isStandardMode);
    }
    else
    {
        m_pointsStatus = QStringLiteral("%1: 0").arg(tr("Total Points Used"));
        buttonDelete->setEnabled(false);
    }
    UpdatePointsTableStatusbar();
    FollowOKWithApply();
}

void CGCPDialog::OnPointDataChanged()
{
    FollowOKWithApply();
}

// The parts are kept in members because they change at different times: the count with the table,
// the residuals with each fit. Either can be renewed without computing the other.
void CGCPDialog::UpdatePointsTableStatusbar()
{
    QString text = QStringLiteral("  ") + m_pointsStatus + QStringLiteral("    |    ") + m_forwardStatus;
    if (!m_inverseStatus.isEmpty())
        text += QStringLiteral("    |    ") + m_inverseStatus;
    pointTableStatusBar->setText(text);
}

// An exclusive group will not uncheck its checked button, so "neither" is set with exclusivity off.
void CGCPDialog::SetModeRadio(QRadioButton* button)
{
    // A null button stands for "neither mode selected".
    if (button)
    {
        button->setChecked(true);
        return;
    }
    modeButtonGroup->setExclusive(false);
    standardModeRadioButton->setChecked(false);
    gcpModeRadioButton->setChecked(false);
    modeButtonGroup->setExclusive(true);
}

void CGCPDialog::OnGCPMode(bool on)
{
    // A radio button also reports being switched off, and SetModeRadio sets it from code. Both
    // cases end here, as m_isStandardMode is changed before the button is.
    if (!on || !m_isStandardMode)
        return;
    SetModeGCP();
    FollowOKWithApply();
}

void CGCPDialog::OnStandardMode(bool on)
{
    if (!on || m_isStandardMode)
        return;
    // On No the mode flag has not changed, so selecting the GCP button again runs into the early
    // return of OnGCPMode and starts nothing.
    int const answer = Common::GUI::CMessageBox::question(this, Common::kProductName(), kGCPtoStdMessage(),
                                                          CMessageBoxBase::Yes | CMessageBoxBase::Default,
                                                          CMessageBoxBase::No | CMessageBoxBase::Escape);
    if (answer == CMessageBoxBase::Yes)
    {
        SetModeStandard();
        FollowOKWithApply();
    }
    else if (!gcpModeRadioButton->isChecked())
        SetModeRadio(gcpModeRadioButton);
}

// The corner points made by SetModeStandard stay in the table and become ordinary editable points;
// only the lock is lifted.
void CGCPDialog::SetModeGCP()
{
    m_isStandardMode = false;
    ApplyModeControlState(m_supportsReprojection);
}

// Sets the controls from m_isStandardMode, which must therefore be final before the call. The
// argument counts in GCP mode only, as Standard mode locks the method box in any case.
void CGCPDialog::ApplyModeControlState(bool methodBoxEnabled)
{
    bool const standard = m_isStandardMode;
    for (QWidget* widget : std::initializer_list<QWidget*>{buttonAdd, buttonDelete, buttonImport, buttonAddPoints,
                                                           buttonSelect})
        widget->setEnabled(!standard);
    if (standard)
    {
        // An exclusive group keeps one button checked, so exclusivity is lifted while both point
        // tools are released.
        buttonGroup2->setExclusive(false);
        buttonAddPoints->setChecked(false);
        buttonSelect->setChecked(false);
        buttonGroup2->setExclusive(true);
        if (!standardModeRadioButton->isChecked())
            SetModeRadio(standardModeRadioButton);
    }
    transformationComboBox->setEnabled(!standard && methodBoxEnabled);
    m_pointTable->OnLockToggled(standard);
}

// Replaces the points by four corners computed from an affine fit. It first fits the present
// points as affine, then swaps the rows, and goes back to the saved points and model if either
// step fails. Table repainting is off meanwhile, so the steps in between do not show.
void CGCPDialog::SetModeStandard()
{
    m_isStandardMode = true;
    m_pointTable->setUpdatesEnabled(false);
    FloatRect const rect = rasterView->GetPSImageRect();
    // Taken before the change to affine below, because the way back needs the old method.
    int const previousIndex = transformationComboBox->currentIndex();
    RezIvur::EMathTransformType const previousModel = m_model;
    transformationComboBox->setCurrentIndex(RezIvur::kAffineTransform);
    OnGCPMethodChanged(transformationComboBox->itemText(RezIvur::kAffineTransform));
    Core::Geo::CControlPoints const saved = m_pointTable->GetControlPoints(false);
    // An affine fit the points cannot give ends the switch here: the corners would come from a
    // transform the points no longer support, and refitting them would hide the failure.
    bool const affineFailed = m_transformFailed;

    if (!affineFailed && m_georeference.IsValid())
    {
        m_georeference.SetMaintenanceMode(Common::Geo::eGeoreferenceMaintenanceModeTransform);
        if (m_pointTable->rowCount() > 0)
        {
            // Emptying the table may run a fit with no points. That fit is refused without
            // touching the transform, so Page2World below still gives the affine result.
            m_pointTable->SelectAllPoints();
            m_pointTable->DeleteSelectedPoints();
        }
        // Pixels count from 0, so an image of 1000 by 800 has its corners at 0 and 999 across and
        // at 0 and 799 down. Their world positions come from the fit itself, so fitting them again
        // gives the same affine transform.
        int const right = m_document.m_geometry.width - 1;
        int const bottom = m_document.m_geometry.height - 1;
        Core::Geo::CControlPoints corners;
        std::pair<char const*, QPoint> const places[] = {
            {"NE", {right, 0}}, {"NW", {0, 0}}, {"SE", {right, bottom}}, {"SW", {0, bottom}}};
        for (auto const& [name, pixel] : places)
        {
            Common::CVertex<double> const page(pixel.x(), pixel.y());
            corners.emplace_back(page, m_georeference.Page2World(page), Common::CString(name), true);
        }
        m_pointTable->LoadControlPoints(corners, rect);
    }

    // m_transformFailed is read again because loading the corners can start a new fit through
    // UpdateTransform.
    if (affineFailed || m_transformFailed)
    {
        // The points, the method and the fit come back as they were.
        if (m_pointTable->rowCount() > 0)
        {
            m_pointTable->SelectAllPoints();
            m_pointTable->DeleteSelectedPoints();
        }
        m_pointTable->LoadControlPoints(saved, rect);
        // Cleared before the fit and the radio button, which both go by the current mode. The
        // model is set directly and fitted explicitly, so the old fit is restored whether or not
        // the combo box change was handled.
        m_isStandardMode = false;
        transformationComboBox->setCurrentIndex(previousIndex);
        m_model = previousModel;
        PerformTransform();
        SetModeRadio(gcpModeRadioButton);
        // Repainting is switched on again before the message box, which waits for the user;
        // otherwise the table behind it would stay out of date.
        m_pointTable->setUpdatesEnabled(true);
        Common::GUI::CMessageBox::critical(this, Common::kProductName(), kSwitchToStandardErrorMessage(),
                                           CMessageBoxBase::Ok);
    }
    // The modes for adding and selecting points make no sense with locked points. Pan and zoom are
    // left as they are.
    if (rasterView->GetMode() == CRasterViewWidget::kModeAddPoints ||
        rasterView->GetMode() == CRasterViewWidget::kModeSelect)
        rasterView->SetMode(CRasterViewWidget::kModeNone);
    // The flag is tested again because a restored dialog is back in GCP mode, where the method box
    // may be enabled.
    ApplyModeControlState(m_isStandardMode ? false : m_supportsReprojection);
    m_pointTable->setUpdatesEnabled(true);
    m_pointTable->update();
}

// Takes the stored control points if the document is kept by points and has some. Otherwise a
// valid transform gives its corners as starting points, and with neither the table is left alone.
void CGCPDialog::LoadGCPPoints(FloatRect bounds)
{
    if (!m_document.m_georeference)
        return;
    Core::Geo::CGeoreferenceInfo const& georeference = *m_document.m_georeference;
    if (georeference.GetMaintenanceMode() == Common::Geo::eGeoreferenceMaintenanceModePoints &&
        georeference.GetControlPointsCount() > 0)
        m_pointTable->LoadControlPoints(georeference.GetControlPoints(), bounds);
    else if (georeference.IsValid())
        m_pointTable->LoadControlPoints(georeference.GetCornersGCPs(m_document.m_geometry), bounds);
    buttonDelete->setEnabled(m_pointTable->rowCount() > 0);
}

void CGCPDialog::OnImportPoints()
{
    Common::Geo::EGeoreferenceFormat format = Common::Geo::EGeoreferenceFormat(0);
    Common::CString const path = Core::Geo::CFormatFile::GetInputFileSelection(
        Common::CString(), m_document.m_name, *this, Common::Geo::EGeoreferenceFormat(0), true, false, format, 4);
    // An empty path means that no file was chosen.
    if (path.isEmpty())
        return;
    std::unique_ptr<Core::Geo::CFormatFile> file(Core::Geo::CFormatFile::Create(format, path));
    // The cast gives null both when no reader was created and when the format is not one of
    // points, so one test covers both. The unique_ptr frees the reader on every way out.
    auto* points = dynamic_cast<Core::Geo::CPointsFile*>(file.get());
    if (!points || !points->Load(m_document.m_geometry, *this, false, true))
        return;
    // Checked before anything reaches the table, so a refused file leaves the present points as
    // they were.
    if (points->GetControlPointsCount() > Core::Geo::CControlPoints::kMaxImportedPoints)
    {
        Common::GUI::CMessageBox::critical(this, Common::kProductName(),
                                           kErrorTooManyPoints(QFileInfo(path).fileName(), points->GetControlPointsCount()),
                                           CMessageBoxBase::Ok);
        return;
    }
    if (points->GetControlPointsCount() > 0)
        m_pointTable->LoadControlPoints(points->GetControlPoints(), rasterView->GetPSImageRect());
    else
        Common::GUI::CMessageBox::warning(this, Common::kProductName(), kWarningNoPointsLoaded(), CMessageBoxBase::Ok);
}

// Writes the pointer's position in one of four forms, depending on what is known: pixels alone,
// world coordinates without a system, longitude and latitude, or projected coordinates with the
// geodetic ones added.
void CGCPDialog::OnMouseMove(QPoint position)
{
    int const x = position.x();
    int const y = position.y();
    // Tests the flag and not the georeference, since after a failed fit the latter still holds the
    // former transform.
    if (!m_isGeoreferenced)
    {
        labelPixelCoord->setText(QStringLiteral("x: %1 px y: %2 px").arg(x).arg(y));
        return;
    }
    Common::CVertex<double> const world = m_georeference.Page2World(Common::CVertex<double>(x, y));
    QString const X = Fixed(world.GetX(), m_precision);
    QString const Y = Fixed(world.GetY(), m_precision);
    RezIvur::BSharedPtr<RezIvur::BCoordSys> const system = m_georeference.GetCoordinateSystem();
    if (!system)
    {
        // The two numbers replace %1 and %2 one after the other, and the call with several strings
        // then fills the lowest markers left, %3 to %6. The empty strings stand where the unit
        // would be.
        labelPixelCoord->setText(QStringLiteral("x: %1 px y: %2 px\tX world: %3 %4 Y world: %5 %6")
                                     .arg(x)
                                     .arg(y)
                                     .arg(X, QString(), Y, QString()));
        return;
    }
    // Stays empty if the system has no units.
    QString unit;
    if (auto const units = system->GetUnits())
        unit = QString::fromStdWString(units->GetAbbreviation());
    // For this type X and Y are shown directly as longitude and latitude, without a conversion.
    if (system->GetType() == 1)
    {
        labelPixelCoord->setText(QStringLiteral("x: %1 px y: %2 px\tLongitude: %3 %4 Latitude: %5 %6")
                                     .arg(x)
                                     .arg(y)
                                     .arg(X, unit, Y, unit));
        return;
    }
    // The question marks remain if the conversion throws, as it may for a point outside the
    // projection's range. The exception ends here because this runs on every mouse move, and a
    // message each time would make the dialog unusable.
    QString longitude = QStringLiteral("???");
    QString latitude = QStringLiteral("???");
    try
    {
        RezIvur::BPoint const geodetic = system->ConvertToGeodetic(RezIvur::BPoint(world.GetX(), world.GetY()));
        longitude = Fixed(geodetic.GetX(), m_precision);
        latitude = Fixed(geodetic.GetY(), m_precision);
    }
    catch (std::exception const&)
    {
    }
    labelPixelCoord->setText(
        QStringLiteral("x: %1 px y: %2 px\tX world: %3 %4 Y world: %5 %6\t[Longitude: %7 Latitude: %8]")
            .arg(x)
            .arg(y)
            .arg(X, unit, Y, unit, longitude, latitude));
}

} // namespace ORV::GCP
