// The georeference dialog run as the editor runs it: through the responder, whose actions drive
// the live dialog by object name and whose next answers take the boxes it opens.
#include "GCPTestSupport.h"

#include "Common/Code/GUI/CMessageBoxBase.h"
#include "Common/Code/GUI/QtDialogExecWrapper.h"
#include "Core/Geo/CGeoreferenceInfo.h"
#include "Platform/RezIvur/BGeoReference.h"
#include "Platform/RezIvur/BMathTransform.h"
#include "Core/General/CFormatsDB.h"
#include "Plugins/GCP/CCanvasScriptClick.h"
#include "Plugins/GCP/CCheckTableItem.h"
#include "Plugins/GCP/CGCPDialog.h"
#include "Plugins/GCP/COverviewDialog.h"
#include "Plugins/GCP/CPointTableDelegate.h"
#include "Plugins/GCP/CPointTableScriptCell.h"
#include "Plugins/GCP/CRasterViewWidget.h"
#include "tests/Host/HostTempFolder.h"

#include "Platform/Kozavir/CCoordSys.h"
#include "Platform/RezIvur/BCoordSys.h"

#include <proj.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <fstream>
#include <functional>
#include <memory>

namespace
{

using GCPTest::GCPFixture;
using ORV::Core::Geo::CControlPoints;
using ORV::Core::Geo::CGeoreferenceInfo;
using ORV::GCP::CGCPDialog;
using ORV::GCP::CGCPDocumentInfo;
using ORV::GCP::CPointTable;

// The fields run top, left, bottom, right and hold the last pixel index, not the size: bottom 767
// and right 1023 go with the 768 rows and 1024 columns set in SetUp. The Standard mode corner
// tests expect exactly these two numbers.
constexpr FloatRect kImage{0.0, 0.0, 767.0, 1023.0};

// Shared ground for the dialog tests. A test fills m_document first and builds the dialog from it
// afterwards, then hands Run a lambda that works on the open dialog and ends by closing it. What
// the dialog hands over is checked after exec has returned.
class GCPDialogTest : public GCPFixture
{
protected:
    void SetUp() override
    {
        GCPFixture::SetUp();
        // Notices silenced for the session outlive a dialog, so without this reset a test that
        // ticks such a box would change what later tests in the same process see.
        CGCPDialog::ResetSessionNoticesForTesting();
        m_document.m_name = "map.tif";
        m_document.m_geometry = Common::Photoshop::CDocumentGeometry(1024, 768, 72);
    }

    // X = 500000 + 2x, Y = 4600000 - 2y.
    static CGeoreferenceInfo StandardGeoreference()
    {
        // The six affine coefficients go in as two rows, X first and then Y. Pixel (10, 20) gives
        // X = 500000 + 2 * 10 = 500020 and Y = 4600000 - 2 * 20 = 4599960, numbers that several
        // tests below expect as text.
        CGeoreferenceInfo georeference{RezIvur::BGeoReference()};
        std::unique_ptr<RezIvur::BMathTransform> transform(
            RezIvur::BMathTransform::CreateAffine(2, 0, 500000, 0, -2, 4600000));
        georeference.SetMathTransform(*transform);
        return georeference;
    }

    // Builds count used points on the transform of StandardGeoreference; count may be at most 7,
    // the length of the pixel table. A non-zero worldFraction pushes the points off it by a
    // different amount per point: with 0.25 the second point moves from (501800, 4599920) to
    // (501800.5, 4599919.75). From four points on no affine transform then goes through all of
    // them, so a fit leaves residuals.
    static CControlPoints Points(int count, double worldFraction = 0.0)
    {
        CControlPoints points;
        int const pixels[][2] = {{10, 20}, {900, 40}, {100, 700}, {950, 720}, {500, 380}, {300, 100}, {700, 600}};
        for (int i = 0; i < count; ++i)
        {
            double const x = pixels[i][0], y = pixels[i][1];
            points.emplace_back(Common::CVertex<double>(x, y),
                                Common::CVertex<double>(500000 + 2 * x + worldFraction * (i + 1),
                                                        4600000 - 2 * y - worldFraction * i),
                                Common::CString(QStringLiteral("GCP %1").arg(i + 1)), true);
        }
        return points;
    }

    // Unlike StandardGeoreference this sets no transform directly. It gives the control points and
    // the model to fit them with, so a dialog built on it starts with these points in its table.
    static CGeoreferenceInfo GCPGeoreference(CControlPoints const& points, RezIvur::EMathTransformType model)
    {
        CGeoreferenceInfo georeference{RezIvur::BGeoReference()};
        georeference.SetControlPoints(points, model);
        return georeference;
    }

    // Runs the dialog with the action inside its modal loop; returns the dialog's result.
    int Run(CGCPDialog& dialog, std::function<void(CGCPDialog&)> action)
    {
        // The action has to be queued before exec, which blocks until the dialog closes. Run
        // leaves no place to queue a further answer after the action, so tests that also need a
        // message box result or a file name push the pieces themselves and call exec.
        Common::GUI::CResponder::Get().PushAction([&dialog, action](QDialog&) { action(dialog); });
        return QtDialogExecWrapper::exec(&dialog);
    }

    // Both the object name and the type have to match: a widget of that name but another class is
    // reported as missing too. The callers dereference the result at once, so the names must stay
    // in step with the dialog's object names.
    template <class T> static T* Find(QDialog& dialog, char const* name)
    {
        T* widget = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(nullptr, widget) << name;
        return widget;
    }
    // Goes through QPushButton::click, which does nothing on a disabled button. Tests that want to
    // know how a handler behaves while its button is off therefore call the handler directly.
    static void Click(QDialog& dialog, char const* name) { Find<QPushButton>(dialog, name)->click(); }
    static void Choose(QDialog& dialog, QString const& text)
    {
        auto* box = Find<QComboBox>(dialog, "transformationComboBox");
        int const index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        // Qt emits textActivated for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand to make this count as a user's choice.
        emit box->textActivated(text);
    }
    static QString Status(QDialog& dialog) { return Find<QLabel>(dialog, "pointTableStatusBar")->text(); }
    static CPointTable& Table(QDialog& dialog) { return *Find<CPointTable>(dialog, "m_pointTable"); }
    // sendEvent delivers the key to the dialog itself before it returns, whatever widget has the
    // focus, and leaves ownership with the caller, so the event can live on the stack.
    static void Press(QDialog& dialog, int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&dialog, &event);
    }
    // Adds a row at the end of the table and fills it as typing would. The order matters: on a
    // georeferenced dialog a pixel edit computes world coordinates, so the world texts go in
    // afterwards to replace them. The check mark comes last, when the cells already hold their
    // final values. An empty X or Y leaves that world cell blank, which makes an incomplete row.
    static void AddTypedPoint(QDialog& dialog, int x, int y, QString const& X, QString const& Y)
    {
        CPointTable& table = Table(dialog);
        Click(dialog, "buttonAdd");
        int const row = table.rowCount() - 1;
        table.CommitCellText(row, CPointTable::kColumnXPixel, QString::number(x));
        table.CommitCellText(row, CPointTable::kColumnYPixel, QString::number(y));
        table.CommitCellText(row, CPointTable::kColumnXWorld, X);
        table.CommitCellText(row, CPointTable::kColumnYWorld, Y);
        table.GetCheckBox(row)->setChecked(true);
    }

    // Input of the dialogs under test. SetUp leaves it without a georeference, and tests that need
    // one assign it before they construct the dialog.
    CGCPDocumentInfo m_document;
};

// With nothing to hand over the default button moves to Cancel, so Return rejects the dialog
// instead of reaching a disabled OK. Neither mode is checked, because without a georeference there
// is no mode to show.
TEST_F(GCPDialogTest, WithoutGeoreferenceOKAndApplyAreOffAndReturnCancels)
{
    CGCPDialog dialog(kImage, m_document);
    int const result = Run(dialog, [](CGCPDialog& d) {
        EXPECT_FALSE(Find<QPushButton>(d, "buttonOK")->isEnabled());
        EXPECT_FALSE(Find<QPushButton>(d, "buttonApply")->isEnabled());
        EXPECT_TRUE(Find<QPushButton>(d, "buttonCancel")->isDefault());
        EXPECT_FALSE(Find<QGroupBox>(d, "modeButtonGroup")->isEnabled());
        EXPECT_FALSE(Find<QRadioButton>(d, "standardModeRadioButton")->isChecked());
        EXPECT_FALSE(Find<QRadioButton>(d, "gcpModeRadioButton")->isChecked());
        Press(d, Qt::Key_Return);
    });
    EXPECT_EQ(QDialog::Rejected, result);
    EXPECT_FALSE(dialog.GetResult());
}

TEST_F(GCPDialogTest, ReturnTakesTheDefaultButtonAndEscapeCancels)
{
    // With a valid georeference OK is the default button from the start. The two keys need a
    // dialog apiece, since the first key already ends the modal loop.
    m_document.m_georeference = StandardGeoreference();
    CGCPDialog accepted(kImage, m_document);
    EXPECT_EQ(QDialog::Accepted, Run(accepted, [](CGCPDialog& d) {
                  EXPECT_TRUE(Find<QPushButton>(d, "buttonOK")->isDefault());
                  Press(d, Qt::Key_Return);
              }));
    CGCPDialog escaped(kImage, m_document);
    EXPECT_EQ(QDialog::Rejected, Run(escaped, [](CGCPDialog& d) { Press(d, Qt::Key_Escape); }));
    EXPECT_FALSE(escaped.GetResult());
}

// The three points lie exactly on one transform: X = -180 + x * 180 / 1024 and Y = 90 - y * 45 /
// 256. Pixel (512, 256) gives -180 + 90 = -90 and 90 - 45 = 45, so the third point completes the
// fit and both residuals come out as zero.
TEST_F(GCPDialogTest, AffineNeedsThreePointsAndTheFirstFitSelectsGCPMode)
{
    CGCPDialog dialog(kImage, m_document);
    Run(dialog, [](CGCPDialog& d) {
        AddTypedPoint(d, 0, 0, "-180", "90");
        AddTypedPoint(d, 1024, 0, "0", "90");
        // The comparison is on the literal status text, including the two spaces before the model
        // name.
        EXPECT_TRUE(Status(d).contains("Points required for  Affine Transform: 3")) << Status(d).toStdString();
        EXPECT_TRUE(Status(d).contains("Total Points Used: 2 of 2")) << Status(d).toStdString();
        EXPECT_FALSE(Find<QPushButton>(d, "buttonOK")->isEnabled());
        // OK's tip says why it is off.
        QString const why = Find<QPushButton>(d, "buttonOK")->toolTip();
        EXPECT_TRUE(why.contains("Affine")) << why.toStdString();
        EXPECT_TRUE(why.contains("needs at least 3 points in use; 2 are in use.")) << why.toStdString();
        AddTypedPoint(d, 512, 256, "-90", "45");
        EXPECT_TRUE(Find<QPushButton>(d, "buttonOK")->isEnabled());
        EXPECT_TRUE(Find<QPushButton>(d, "buttonOK")->toolTip().isEmpty());
        EXPECT_TRUE(Find<QPushButton>(d, "buttonApply")->isEnabled());
        EXPECT_TRUE(Find<QGroupBox>(d, "modeButtonGroup")->isEnabled());
        // Nothing in the test touches the mode buttons. The fit that the third point made possible
        // both enables the group and checks this button.
        EXPECT_TRUE(Find<QRadioButton>(d, "gcpModeRadioButton")->isChecked());
        EXPECT_TRUE(Status(d).contains("Forward Residual: 0.000")) << Status(d).toStdString();
        EXPECT_TRUE(Status(d).contains("Inverse Residual: 0.000")) << Status(d).toStdString();
        Click(d, "buttonCancel");
    });
}

TEST_F(GCPDialogTest, LeavingAffineAsksForTheTransformAndComingBackKeepsIt)
{
    CGCPDialog dialog(kImage, m_document);
    Run(dialog, [](CGCPDialog& d) {
        // The table is empty here, so the choice alone sets the request. The status asks for 6
        // points because a quadratic has six coefficients per axis: 1, x, y, xx, xy and yy.
        Choose(d, "Quadratic Polynomial");
        EXPECT_TRUE(d.GetTransformNow());
        EXPECT_TRUE(Status(d).contains("Points required for  Quadratic Polynomial Transform: 6"))
            << Status(d).toStdString();
        Choose(d, "Affine");
        // Going back to Affine does not withdraw the request that leaving it raised, so code
        // reading GetTransformNow cannot conclude from true that the current model is a
        // polynomial.
        EXPECT_TRUE(d.GetTransformNow());
        Click(d, "buttonCancel");
    });
}

TEST_F(GCPDialogTest, StandardSwitchGivesTheCornersAndNoKeepsThePoints)
{
    m_document.m_georeference = GCPGeoreference(Points(5), RezIvur::kAffineTransform);
    {
        CGCPDialog dialog(kImage, m_document);
        // Queued by hand, not through Run, because the No below must come after this action: the
        // dialog opens first and takes the action, and the question raised by the radio button
        // takes the No. The refused switch has to put the check mark back on the GCP button as
        // well as keep the five rows.
        Common::GUI::CResponder::Get().PushAction([&dialog](QDialog&) {
            Find<QRadioButton>(dialog, "standardModeRadioButton")->setChecked(true);
            EXPECT_EQ(5, Table(dialog).rowCount());
            EXPECT_TRUE(Find<QRadioButton>(dialog, "gcpModeRadioButton")->isChecked());
            EXPECT_FALSE(dialog.IsStandardMode());
            Click(dialog, "buttonCancel");
        });
        Common::GUI::CResponder::Get().PushResult(CMessageBoxBase::No);
        QtDialogExecWrapper::exec(&dialog);
    }
    CGCPDialog dialog(kImage, m_document);
    Run(dialog, [](CGCPDialog& d) {
        // One of the five points is switched off before the change of mode, to show that the
        // switch replaces the whole table and does not merge the corners with rows that were out
        // of use. No answer is queued for this run and the switch goes through.
        Table(d).GetCheckBox(1)->setChecked(false);
        Find<QRadioButton>(d, "standardModeRadioButton")->setChecked(true);
        CPointTable& table = Table(d);
        ASSERT_EQ(4, table.rowCount()) << "an unused point goes too";
        QStringList names;
        for (int row = 0; row < 4; ++row)
            names << table.item(row, CPointTable::kColumnName)->text();
        // The corners stand in alphabetical order of their names, so row 0 is NE with the right
        // edge 1023 and row 2 is SE with the bottom edge 767. The inner parentheses keep the macro
        // from splitting the list at its commas.
        EXPECT_EQ((QStringList{"NE", "NW", "SE", "SW"}), names);
        EXPECT_EQ("1023", table.item(0, CPointTable::kColumnXPixel)->text());
        EXPECT_EQ("767", table.item(2, CPointTable::kColumnYPixel)->text());
        EXPECT_TRUE(d.IsStandardMode());
        EXPECT_FALSE(Find<QPushButton>(d, "buttonAdd")->isEnabled());
        EXPECT_FALSE(Find<QPushButton>(d, "buttonImport")->isEnabled());
        EXPECT_FALSE(Find<QComboBox>(d, "transformationComboBox")->isEnabled());
        EXPECT_EQ("Affine", Find<QComboBox>(d, "transformationComboBox")->currentText());
        // In Standard mode the rows are derived from the transform, so the table is locked and
        // adding, importing and choosing a method are off together.
        EXPECT_TRUE(table.IsLocked());
        Click(d, "buttonOK");
    });
    ASSERT_TRUE(dialog.GetResult());
    // The stored georeference is kept by its transform and not by control points, which is what
    // the switch to Standard means for the result.
    EXPECT_EQ(Common::Geo::eGeoreferenceMaintenanceModeTransform, dialog.GetResult()->GetMaintenanceMode());
}

// One row of the table below: how many points the document starts with, the model they are fitted
// with, and whether OK is expected to hand the points on or just the transform they gave.
struct StoreCase
{
    int points;
    RezIvur::EMathTransformType model;
    bool pointsKept;
};

class GCPStoreTest : public GCPDialogTest, public testing::WithParamInterface<StoreCase>
{
};

TEST_P(GCPStoreTest, OKStoresThePointsOnlyWhenTheyAreMoreThanAnAffineTransform)
{
    StoreCase const c = GetParam();
    // The 0.25 offset keeps the points off a common affine transform, so the four-point case loses
    // its points because of their number and model and not because they fit perfectly.
    m_document.m_georeference = GCPGeoreference(Points(c.points, 0.25), c.model);
    CGCPDialog dialog(kImage, m_document);
    EXPECT_EQ(QDialog::Accepted, Run(dialog, [](CGCPDialog& d) { Click(d, "buttonOK"); }));
    ASSERT_TRUE(dialog.GetResult());
    EXPECT_TRUE(dialog.GetResult()->IsValid());
    // When the points are dropped the count is 0, yet the result must still be valid: the fitted
    // transform stands without them.
    EXPECT_EQ(c.pointsKept ? c.points : 0, dialog.GetResult()->GetControlPointsCount());
}

// The first two cases sit on either side of the affine limit: 4 points are reduced to the
// transform and 5 are kept. The third shows that the model counts as well, since a linear
// polynomial keeps its points even with 3.
INSTANTIATE_TEST_SUITE_P(AffineAndPolynomial, GCPStoreTest,
                         testing::Values(StoreCase{4, RezIvur::kAffineTransform, false},
                                         StoreCase{5, RezIvur::kAffineTransform, true},
                                         StoreCase{3, RezIvur::kLinearPolynomialTransform, true}));

// The decimals shown do not round the stored points: OK without an edit stores them as they were.
TEST_F(GCPDialogTest, OKWithoutAnEditStoresThePointsExactly)
{
    // With three decimals the first point's X of 500020.000123456 is shown as 500020.000. A dialog
    // that read its cells back on OK would lose the rest, and the exact comparisons below would
    // fail. Six affine points are used because that number is above the limit at which OK stops
    // storing points.
    SetPrecision(3);
    CControlPoints const points = Points(6, 0.000123456);
    m_document.m_georeference = GCPGeoreference(points, RezIvur::kAffineTransform);
    CGCPDialog dialog(kImage, m_document);
    Run(dialog, [](CGCPDialog& d) { Click(d, "buttonOK"); });
    ASSERT_TRUE(dialog.GetResult());
    CControlPoints const stored = dialog.GetResult()->GetControlPoints();
    // Has to stop the test on a mismatch, because the loop advances a second iterator over the
    // original points without checking for its end.
    ASSERT_EQ(points.size(), stored.size());
    auto original = points.begin();
    for (auto const& point : stored)
    {
        EXPECT_EQ(original->GetWorldPoint().GetX(), point.GetWorldPoint().GetX());
        EXPECT_EQ(original->GetWorldPoint().GetY(), point.GetWorldPoint().GetY());
        EXPECT_EQ(original->GetName(), point.GetName());
        ++original;
    }
}

TEST_F(GCPDialogTest, OKAndApplyStoreCompleteRowsOnly)
{
    m_document.m_georeference = GCPGeoreference(Points(5), RezIvur::kAffineTransform);
    CGCPDialog dialog(kImage, m_document);
    Run(dialog, [](CGCPDialog& d) {
        Click(d, "buttonAdd");
        // Blanking one world cell makes the added row incomplete. OK does not refuse the table
        // because of it: it leaves the sixth row out and stores the other five.
        Table(d).CommitCellText(Table(d).rowCount() - 1, CPointTable::kColumnXWorld, "");
        Click(d, "buttonOK");
    });
    ASSERT_TRUE(dialog.GetResult());
    EXPECT_EQ(5, dialog.GetResult()->GetControlPointsCount());
}

// Apply fixes what the dialog will hand over, and Cancel then discards just what came later. The
// model change is applied with five points, a sixth is added and dropped by Cancel, so the result
// has five points and the linear polynomial. The dialog returns Accepted, since the caller does
// have something to take over.
TEST_F(GCPDialogTest, CancelAfterApplyGivesApplysGeoreference)
{
    m_document.m_georeference = GCPGeoreference(Points(5), RezIvur::kAffineTransform);
    CGCPDialog dialog(kImage, m_document);
    int const result = Run(dialog, [](CGCPDialog& d) {
        Choose(d, "Linear Polynomial");
        EXPECT_TRUE(Find<QPushButton>(d, "buttonApply")->isEnabled());
        Click(d, "buttonApply");
        // Apply goes off once it has stored and comes on again with the next change, here the
        // added point.
        EXPECT_FALSE(Find<QPushButton>(d, "buttonApply")->isEnabled());
        AddTypedPoint(d, 600, 600, "501300", "4598700");
        EXPECT_TRUE(Find<QPushButton>(d, "buttonApply")->isEnabled());
        Click(d, "buttonCancel");
    });
    EXPECT_EQ(QDialog::Accepted, result);
    ASSERT_TRUE(dialog.GetResult());
    EXPECT_EQ(5, dialog.GetResult()->GetControlPointsCount());
    EXPECT_EQ(RezIvur::kLinearPolynomialTransform, dialog.GetResult()->GetModel());
    EXPECT_TRUE(dialog.GetTransformNow());
}

// Apply follows OK: with too few points it is off, and Cancel then rejects.
TEST_F(GCPDialogTest, ApplyFollowsOKAndCancelRejectsWhenNothingWasStored)
{
    CGCPDialog dialog(kImage, m_document);
    int const result = Run(dialog, [](CGCPDialog& d) {
        Click(d, "buttonAdd");
        EXPECT_FALSE(Find<QPushButton>(d, "buttonApply")->isEnabled());
        // The handler is called directly because a click on the disabled button would not reach
        // it. It must store nothing, or the Cancel that follows would return Accepted.
        d.OnApplyButton();
        Click(d, "buttonCancel");
    });
    EXPECT_EQ(QDialog::Rejected, result);
    EXPECT_FALSE(dialog.GetResult());
}

TEST_F(GCPDialogTest, TransformNowWithoutACoordinateSystemAsksUntilSilencedForTheSession)
{
    m_document.m_georeference = GCPGeoreference(Points(6), RezIvur::kAffineTransform);
    auto const runOnce = [this](bool tick) {
        CGCPDialog dialog(kImage, m_document);
        // Two actions are queued per run: the first opened dialog takes this one, and the notice
        // that OK raises takes the next. The linear polynomial turns on the request to transform,
        // which the document, lacking a coordinate system, cannot have carried out yet.
        Common::GUI::CResponder::Get().PushAction([&dialog](QDialog&) {
            Choose(dialog, "Linear Polynomial");
            Click(dialog, "buttonOK");
        });
        Common::GUI::CResponder::Get().PushAction([tick](QDialog& box) {
            if (tick)
                for (QCheckBox* check : box.findChildren<QCheckBox*>())
                    check->setChecked(true);
        });
        QtDialogExecWrapper::exec(&dialog);
        EXPECT_TRUE(dialog.GetTransformNow());
        // In a silenced run no notice opens and the second action stays in the queue. Left there,
        // it would be taken by the dialog of the next run in place of that run's own action.
        Common::GUI::CResponder::Get().ClearScript();
    };
    QString const start = "The image should eventually be transformed";
    // Counts the notices really shown. The log also mentions silenced ones with the same text, so
    // lines with the word silenced are left out. The expected totals are 1 after the run that
    // ticks the box, still 1 after the silent run, and 2 once the notices are reset.
    auto const shownCount = [&start] {
        int count = 0;
        for (QString const& line : Log())
            count += line.contains(start) && !line.contains("silenced") ? 1 : 0;
        return count;
    };
    runOnce(true);
    EXPECT_EQ(1, shownCount());
    runOnce(false);
    EXPECT_EQ(1, shownCount()) << "silenced until the editor quits";
    CGCPDialog::ResetSessionNoticesForTesting();
    runOnce(false);
    EXPECT_EQ(2, shownCount()) << "the key was written back, so the next run asks again";
}

// When the points give no affine transform the switch to Standard fails: the points, the method
// box and the model the fit uses all come back.
TEST_F(GCPDialogTest, AFailedSwitchToStandardPutsTheModelBackWithTheMethodBox)
{
    CGCPDialog dialog(kImage, m_document);
    Common::GUI::CResponder::Get().PushAction([&dialog](QDialog&) {
        // The model must differ from Affine, which Standard mode puts in the method box. Starting
        // from Affine, the test could not tell a restored model from one left behind by the failed
        // switch.
        Choose(dialog, "Linear Polynomial");
        AddTypedPoint(dialog, 10, 10, "1", "1");
        AddTypedPoint(dialog, 20, 20, "2", "2");
        AddTypedPoint(dialog, 30, 30, "3", "3");
        EXPECT_FALSE(dialog.IsGeoreferenced()) << "three points on one line give no fit";
        // Calls the handler itself, since the mode group is not enabled for the user while there
        // is no fit. The points have x equal to y throughout, so they leave the direction across
        // that line undetermined and no affine transform can be found.
        dialog.OnStandardMode(true);
        EXPECT_FALSE(dialog.IsStandardMode());
        EXPECT_EQ(3, Table(dialog).rowCount());
        EXPECT_EQ("20", Table(dialog).item(1, CPointTable::kColumnXPixel)->text());
        EXPECT_EQ(RezIvur::kLinearPolynomialTransform, dialog.GetModel());
        EXPECT_EQ("Linear Polynomial", Find<QComboBox>(dialog, "transformationComboBox")->currentText());
        EXPECT_TRUE(Find<QPushButton>(dialog, "buttonAdd")->isEnabled());
        EXPECT_FALSE(Table(dialog).IsLocked());
        Click(dialog, "buttonCancel");
    });
    QtDialogExecWrapper::exec(&dialog);
    EXPECT_TRUE(LogHas(CGCPDialog::kSwitchToStandardErrorMessage()));
}

// A point added in the table reaches both views' markers, and deleting it removes them.
TEST_F(GCPDialogTest, TableRowsAndViewMarkersGoTogether)
{
    m_document.m_georeference = StandardGeoreference();
    CGCPDialog gcp(kImage, m_document);
    Run(gcp, [](CGCPDialog& d) {
        auto* view = Find<ORV::GCP::CRasterViewWidget>(d, "rasterView");
        EXPECT_EQ(4, view->GetMarkers().size()) << "the corners of Standard mode";
        EXPECT_EQ(4, d.GetOverviewView()->GetMarkers().size());
        // Standard mode shows the four corners and does not allow adding, so the test changes to
        // GCP mode first. The corners stay as ordinary points, and the new one becomes row 4.
        Find<QRadioButton>(d, "gcpModeRadioButton")->setChecked(true);
        EXPECT_FALSE(d.IsStandardMode());
        Click(d, "buttonAdd");
        CPointTable& table = Table(d);
        ASSERT_EQ(5, table.rowCount());
        // Markers are looked up by the row's key and not by its index. The key is taken now
        // because the checks after the deletion need it when the row no longer exists.
        Common::CString const key = table.GetKey(4);
        ASSERT_TRUE(view->GetMarkers().contains(key));
        ASSERT_TRUE(d.GetOverviewView()->GetMarkers().contains(key));
        // An edit of one pixel cell moves the marker and recomputes the world cell: 500000 + 2 *
        // 100 = 500200. The marker's y is 0 because the new row's other pixel cell has not been
        // touched.
        table.CommitCellText(4, CPointTable::kColumnXPixel, "100");
        EXPECT_EQ(QPoint(100, 0), view->GetMarkers().value(key).pixel);
        EXPECT_EQ("500200.000", table.item(4, CPointTable::kColumnXWorld)->text());
        // Delete works on the selected rows, so the row has to be selected first.
        table.selectRow(4);
        Click(d, "buttonDelete");
        EXPECT_FALSE(view->GetMarkers().contains(key));
        EXPECT_FALSE(d.GetOverviewView()->GetMarkers().contains(key));
        Click(d, "buttonCancel");
    });
}

TEST_F(GCPDialogTest, TheLocationLabelShowsWorldCoordinatesWithEmptyUnitsWithoutACoordinateSystem)
{
    // The mouse handler can be called without running the dialog, as the label is filled directly.
    // With no georeference the text stops after the pixel part.
    CGCPDialog bare(kImage, m_document);
    bare.OnMouseMove(QPoint(12, 34));
    EXPECT_EQ("x: 12 px y: 34 px", Find<QLabel>(bare, "labelPixelCoord")->text());
    m_document.m_georeference = StandardGeoreference();
    CGCPDialog dialog(kImage, m_document);
    dialog.OnMouseMove(QPoint(10, 20));
    // The text has two spaces before Y world and one at the end: the separators around the unit
    // stay when the unit is empty. Compare the UTM test, where an m stands in the same places.
    EXPECT_EQ("x: 10 px y: 20 px\tX world: 500020.000  Y world: 4599960.000 ",
              Find<QLabel>(dialog, "labelPixelCoord")->text());
}

// Import reads a control-point file into the table; a file without points gets the warning.
TEST_F(GCPDialogTest, ImportFillsTheTableAndAFileWithoutPointsWarns)
{
    HostTempFolder folder;
    auto const write = [&folder](std::string const& name, std::string const& text) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed to the dialog.
        std::ofstream(folder.File(name)) << text;
        return QString::fromStdString(folder.File(name));
    };
    QString const points = write("points.csv", "10,20,500020,4599960\n900,40,501800,4599920\n100,700,500200,4598600\n");
    // The line has the four fields of a point but no numbers in them, so the file can be read and
    // yet yields no point.
    QString const none = write("none.csv", "a,b,c,d\n");
    QString const filter = ORV::Core::CFormatsDB::Get()
                               ->GetFormatByID(Common::Geo::eGeoreferenceFormatCommaDelimitedPoints)
                               ->GetFilter(ORV::Core::eIODirectionInput, true);
    CGCPDialog dialog(kImage, m_document);
    Common::GUI::CResponder::Get().PushAction([&](QDialog&) {
        Click(dialog, "buttonImport");
        EXPECT_EQ(3, Table(dialog).rowCount());
        EXPECT_EQ("900", Table(dialog).item(1, CPointTable::kColumnXPixel)->text());
        EXPECT_TRUE(dialog.IsGeoreferenced()) << "three used points fit the affine model";
        // The second import finds nothing to load and must leave the three rows of the first in
        // place instead of emptying the table.
        Click(dialog, "buttonImport");
        EXPECT_EQ(3, Table(dialog).rowCount());
        Click(dialog, "buttonCancel");
    });
    // The file names are taken in the order they are pushed, one per click on Import: the good
    // file first, then the one without points.
    Common::GUI::CResponder::Get().PushFileName(points, filter);
    Common::GUI::CResponder::Get().PushFileName(none, filter);
    QtDialogExecWrapper::exec(&dialog);
    EXPECT_TRUE(LogHas(CGCPDialog::kWarningNoPointsLoaded()));
}

// A file with more points than an import takes is refused with a box naming the file and the
// limit, and the table keeps the rows it had: a MapInfo TAB of one point more, and a point file of
// one point more (refused as it is read).
TEST_F(GCPDialogTest, ImportRefusesAFileWithMorePointsThanTheLimitAndKeepsTheTable)
{
    HostTempFolder folder;
    int const over = ORV::Core::Geo::CControlPoints::kMaxImportedPoints + 1;
    std::string tab = "!table\n!version 300\n!charset WindowsLatin1\n\nDefinition Table\n  File \"map.tif\"\n"
                      "  Type \"RASTER\"\n";
    std::string csv;
    // Spreads the points over rows of 1000 so that no pixel position repeats: i = 1001 gives pixel
    // (1, 1) and world (500010, 4599990) in the TAB. The CSV uses the same world pair throughout,
    // because that file is to be refused for its number of lines, whatever its coordinates are.
    for (int i = 0; i < over; ++i)
    {
        int const x = i % 1000;
        int const y = i / 1000;
        tab += "  (" + std::to_string(500000 + 10 * x) + ", " + std::to_string(4600000 - 10 * y) + ") (" +
               std::to_string(x) + ", " + std::to_string(y) + ") Label \"Pt " + std::to_string(i) + "\",\n";
        csv += std::to_string(x) + "," + std::to_string(y) + ",1,2\n";
    }
    tab += "CoordSys Earth Projection 1, 104\nUnits \"degree\"\n";
    std::ofstream(folder.File("dense.tab")) << tab;
    std::ofstream(folder.File("dense.csv")) << csv;
    std::ofstream(folder.File("points.csv")) << "10,20,500020,4599960\n900,40,501800,4599920\n100,700,500200,4598600\n";
    auto const filter = [](Common::Geo::EGeoreferenceFormat format) {
        return ORV::Core::CFormatsDB::Get()->GetFormatByID(format)->GetFilter(ORV::Core::eIODirectionInput, true);
    };
    CGCPDialog dialog(kImage, m_document);
    Common::GUI::CResponder::Get().PushAction([&](QDialog&) {
        // The small file goes first so that there is a table to lose. The two oversized files
        // follow, and the row count is checked after both of them.
        Click(dialog, "buttonImport");
        ASSERT_EQ(3, Table(dialog).rowCount());
        Click(dialog, "buttonImport");
        EXPECT_EQ(3, Table(dialog).rowCount());
        Click(dialog, "buttonImport");
        EXPECT_EQ(3, Table(dialog).rowCount());
        EXPECT_EQ("900", Table(dialog).item(1, CPointTable::kColumnXPixel)->text());
        Click(dialog, "buttonCancel");
    });
    Common::GUI::CResponder::Get().PushFileName(QString::fromStdString(folder.File("points.csv")),
                                                filter(Common::Geo::eGeoreferenceFormatCommaDelimitedPoints));
    Common::GUI::CResponder::Get().PushFileName(QString::fromStdString(folder.File("dense.tab")),
                                                filter(Common::Geo::eGeoreferenceFormatMapInfoTAB));
    Common::GUI::CResponder::Get().PushFileName(QString::fromStdString(folder.File("dense.csv")),
                                                filter(Common::Geo::eGeoreferenceFormatCommaDelimitedPoints));
    QtDialogExecWrapper::exec(&dialog);
    // The TAB message is given the full number of points, limit plus one. The CSV message names
    // just the limit, over - 1, since reading stops as soon as it is passed and the total is not
    // known.
    EXPECT_TRUE(LogHas(CGCPDialog::kErrorTooManyPoints("dense.tab", over))) << Log().join('\n').toStdString();
    EXPECT_TRUE(LogHas(QString("\"dense.csv\" gives more than %1 control points").arg(over - 1)))
        << Log().join('\n').toStdString();
}

// A QGIS .points file chosen under "All supported formats" is read by its column names: map
// coordinates first, pixel rows negative, the disabled point unchecked. A header naming an unknown
// column refuses the file with a box and leaves the table alone.
TEST_F(GCPDialogTest, ImportReadsAQgisPointsFileByItsColumnNames)
{
    HostTempFolder folder;
    auto const write = [&folder](std::string const& name, std::string const& text) {
        std::ofstream(folder.File(name)) << text;
        return QString::fromStdString(folder.File(name));
    };
    // The row 501800,4599920,900,-40 must arrive as pixel (900, 40): columns are matched by name
    // and the row's sign is turned. The last point has world (0, 0) and is disabled; if it took
    // part, it would pull the fit far away from the other three.
    QString const qgis = write("survey.points", "#CRS: EPSG:32633\n"
                                                "mapX,mapY,sourceX,sourceY,enable,dX,dY,residual\n"
                                                "500020,4599960,10,-20,1,0,0,0\n"
                                                "501800,4599920,900,-40,1,0,0,0\n"
                                                "500200,4598600,100,-700,1,0,0,0\n"
                                                "0,0,500,-300,0,0,0,0\n");
    QString const unknown = write("other.points", "mapX,mapY,pixelX,pixelY,weight\n1,2,3,-4,1\n");
    QString const allSupported = ORV::Core::CFormatsDB::Get()->GetAllSupportedFilesFilter(
        ORV::Core::eIODirectionInput, Common::Geo::EGeoreferenceFormat(0), 4, true);
    // The rest of the test depends on this filter covering the extension, so there is no point in
    // going on without it.
    ASSERT_TRUE(allSupported.contains("*.points")) << allSupported.toStdString();
    CGCPDialog dialog(kImage, m_document);
    Common::GUI::CResponder::Get().PushAction([&](QDialog&) {
        Click(dialog, "buttonImport");
        CPointTable& table = Table(dialog);
        ASSERT_EQ(4, table.rowCount());
        EXPECT_EQ("900", table.item(1, CPointTable::kColumnXPixel)->text());
        EXPECT_EQ("40", table.item(1, CPointTable::kColumnYPixel)->text());
        EXPECT_EQ("700", table.item(2, CPointTable::kColumnYPixel)->text());
        EXPECT_TRUE(table.GetCheckBox(0)->isChecked());
        EXPECT_FALSE(table.GetCheckBox(3)->isChecked()) << "enable 0";
        EXPECT_TRUE(dialog.IsGeoreferenced()) << "the three used points fit the affine model";
        Click(dialog, "buttonImport");
        // The header is checked before the table is touched, so the refused second file leaves the
        // four rows of the first.
        EXPECT_EQ(4, Table(dialog).rowCount());
        Click(dialog, "buttonCancel");
    });
    Common::GUI::CResponder::Get().PushFileName(qgis, allSupported);
    Common::GUI::CResponder::Get().PushFileName(unknown, allSupported);
    QtDialogExecWrapper::exec(&dialog);
    EXPECT_TRUE(LogHas("Cannot load points from the file:\nAt line 1:\nThe column header names the unknown column "
                       "\"weight\""));
    // The refusal must not be followed by the warning about a file without points, although no
    // point was loaded from it.
    EXPECT_FALSE(LogHas(CGCPDialog::kWarningNoPointsLoaded())) << "the refusal is the only box";
    EXPECT_FALSE(LogHas("non-empty line")) << "no line of the QGIS file is ignored";
}

// Over a UTM document the label adds PROJ's longitude and latitude, and "???" where the
// conversion fails.
TEST_F(GCPDialogTest, TheLocationLabelOverUTMMatchesPROJ)
{
    // The label and the expected text are both formatted with three decimals, so the comparison of
    // strings holds only at this precision.
    SetPrecision(3);
    CGeoreferenceInfo georeference{RezIvur::BGeoReference()};
    std::unique_ptr<RezIvur::BMathTransform> transform(
        RezIvur::BMathTransform::CreateAffine(10, 0, 500000, 0, -10, 5000000));
    georeference.SetMathTransform(*transform);
    georeference.SetCoordinateSystem(RezIvur::BSharedPtr<RezIvur::BCoordSys>(
        new RezIvur::BCoordSys(Kozavir::CS::CCoordSys::FromText("EPSG:32632"))));
    m_document.m_georeference = georeference;
    CGCPDialog dialog(kImage, m_document);

    // Works out the expected position with PROJ directly, independent of the dialog's own
    // conversion. Pixel (100, 200) is 500000 + 1000 = 501000 east and 5000000 - 2000 = 4998000
    // north.
    PJ_CONTEXT* const context = proj_context_create();
    PJ* const raw = proj_create_crs_to_crs(context, "EPSG:32632", "EPSG:4326", nullptr);
    ASSERT_NE(nullptr, raw);
    // EPSG:4326 puts latitude first. The normalized operation returns longitude in x and latitude
    // in y, which the label check relies on. It is a new object beside the raw one, so both are
    // destroyed, and the context goes last because they belong to it.
    PJ* const operation = proj_normalize_for_visualization(context, raw);
    PJ_COORD const geodetic = proj_trans(operation, PJ_FWD, proj_coord(500000 + 10 * 100, 5000000 - 10 * 200, 0, 0));
    proj_destroy(operation);
    proj_destroy(raw);
    proj_context_destroy(context);

    dialog.OnMouseMove(QPoint(100, 200));
    EXPECT_EQ(QStringLiteral("x: 100 px y: 200 px\tX world: 501000.000 m Y world: 4998000.000 m\t[Longitude: %1 "
                             "Latitude: %2]")
                  .arg(QString::number(geodetic.xy.x, 'f', 3), QString::number(geodetic.xy.y, 'f', 3)),
              Find<QLabel>(dialog, "labelPixelCoord")->text());

    // The pixel maps to an easting of about -10,000,000,000 m, far outside what the projection can
    // invert. The label has to replace both angles with question marks and not print a meaningless
    // number.
    dialog.OnMouseMove(QPoint(-1000000000, 0));
    EXPECT_TRUE(Find<QLabel>(dialog, "labelPixelCoord")->text().endsWith("[Longitude: ??? Latitude: ???]"))
        << Find<QLabel>(dialog, "labelPixelCoord")->text().toStdString();
}

// A georeference without a valid transform is none: not georeferenced, nothing handed on.
TEST_F(GCPDialogTest, AnInvalidDocumentGeoreferenceCountsAsNone)
{
    m_document.m_georeference = CGeoreferenceInfo(RezIvur::BGeoReference());
    CGCPDialog dialog(kImage, m_document);
    Run(dialog, [](CGCPDialog& d) {
        EXPECT_FALSE(d.IsGeoreferenced());
        EXPECT_FALSE(Find<QPushButton>(d, "buttonOK")->isEnabled());
        Click(d, "buttonAdd");
        CPointTable& table = Table(d);
        // On a georeferenced dialog this edit would compute the world cells. Here there is no
        // transform to ask, so the commit must pass without an exception and leave the world cell
        // empty.
        EXPECT_NO_THROW(table.CommitCellText(0, CPointTable::kColumnXPixel, "12"));
        EXPECT_EQ("", table.item(0, CPointTable::kColumnXWorld)->text());
        Click(d, "buttonCancel");
    });
}

TEST_F(GCPDialogTest, TheColourTipComesOncePerProcessAndTheMethodBoxIsLocked)
{
    // A document that cannot be reprojected locks the method box, but the box still shows the
    // model its points were stored with. Two dialogs are run so that a tip repeated per dialog
    // would be counted twice.
    m_document.m_supportsReprojection = false;
    m_document.m_georeference = GCPGeoreference(Points(5), RezIvur::kLinearPolynomialTransform);
    for (int run = 0; run < 2; ++run)
    {
        CGCPDialog dialog(kImage, m_document);
        Run(dialog, [](CGCPDialog& d) {
            EXPECT_FALSE(Find<QComboBox>(d, "transformationComboBox")->isEnabled());
            EXPECT_EQ("Linear Polynomial", Find<QComboBox>(d, "transformationComboBox")->currentText());
            Click(d, "buttonCancel");
        });
    }
    int tips = 0;
    for (QString const& line : Log())
        tips += line.contains("Tip: Orvella does not support") ? 1 : 0;
    EXPECT_EQ(1, tips);
}

TEST_F(GCPDialogTest, ThirtyTwoBitRGBShowsTheWarningPicture)
{
    // The picture and its tip are set up by the constructor, so the dialog is not run. At 16 bits
    // both must be empty, which makes the 32-bit result depend on the depth.
    for (long depth : {16L, 32L})
    {
        m_document.m_colourDepth = depth;
        CGCPDialog dialog(kImage, m_document);
        auto* picture = Find<QLabel>(dialog, "warningPixmap");
        EXPECT_EQ(depth == 32, !picture->pixmap().isNull()) << depth;
        EXPECT_EQ(depth == 32 ? CGCPDialog::kRGB32PreviewWarning() : QString(), picture->toolTip());
    }
}

// The size ladder and the overview window follow the screen height (the program runs once per
// height under an offscreen screen of that size).
TEST_F(GCPDialogTest, TheDialogAndOverviewSizesFollowTheScreenHeight)
{
    int const height = QGuiApplication::primaryScreen()->geometry().height();
    // If the variable is set, the screen has to match it, or the run would test another step of
    // the ladder than intended. If it is not set, the test takes the screen as it is.
    if (QByteArray const expected = qgetenv("ORVELLA_SCREEN_HEIGHT"); !expected.isEmpty())
        ASSERT_EQ(expected.toInt(), height) << "the offscreen screen takes its height from the configuration file";
    CGCPDialog dialog(kImage, m_document);
    Run(dialog, [height](CGCPDialog& d) {
        int const tableLength = Table(d).GetTableLength();
        // The limits are strict: a screen of exactly 768 pixels belongs to the middle step with
        // height 550, and one of exactly 600 to the lowest with 450. The extra 100 pixels of width
        // come with the tallest step alone.
        QSize const expected = height > 768   ? QSize(tableLength + 100, 750)
                               : height > 600 ? QSize(tableLength, 550)
                                              : QSize(tableLength, 450);
        EXPECT_EQ(expected.height(), d.height()) << "screen height " << height;
        // The layout does not let the dialog become narrower than its minimum size hint, so the
        // ladder's width holds just where it is the larger of the two.
        EXPECT_EQ(std::max(expected.width(), d.minimumSizeHint().width()), d.width()) << "screen height " << height;
        int const side = height > 600 ? 250 : 150;
        EXPECT_EQ(QSize(side, side), d.GetOverviewDialog()->size());
        EXPECT_TRUE(d.GetOverviewDialog()->isVisible());
        // The point table has room for eight rows on a screen taller than 768 pixels.
        CPointTable& table = Table(d);
        if (height > 768)
        {
            EXPECT_GE(table.viewport()->height(), 8 * table.verticalHeader()->defaultSectionSize());
        }
        // The overview opens beside the dialog where the screen has room for it, and never over the
        // middle of the image.
        QRect const overview = d.GetOverviewDialog()->frameGeometry();
        QRect const screen = d.screen()->availableGeometry();
        QWidget const* image = Find<QWidget>(d, "rasterView");
        EXPECT_FALSE(overview.contains(image->mapToGlobal(image->rect().center())));
        EXPECT_TRUE(screen.contains(overview));
        QRect const frame = d.frameGeometry();
        // Looks at the wider of the gaps to the right and left of the dialog. Where it exceeds the
        // overview's width plus 8 pixels, the two windows must not overlap; on a tighter screen
        // overlap is accepted, as long as the image centre stays free.
        if (std::max(screen.right() - frame.right(), frame.left() - screen.left()) > overview.width() + 8)
        {
            EXPECT_FALSE(overview.intersects(frame));
        }
        Click(d, "buttonToggleOverview");
        EXPECT_FALSE(d.GetOverviewDialog()->isVisible());
        Click(d, "buttonToggleOverview");
        EXPECT_TRUE(d.GetOverviewDialog()->isVisible());
        // Escape sent to the overview hides that window alone and releases the toggle button. The
        // main dialog stays open, as the click on its Cancel button afterwards shows.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(d.GetOverviewDialog(), &escape);
        EXPECT_FALSE(d.GetOverviewDialog()->isVisible());
        EXPECT_FALSE(Find<QPushButton>(d, "buttonToggleOverview")->isChecked());
        Click(d, "buttonCancel");
    });
}

// A checked row with an empty world cell is out of the fit the user sees, so OK and Apply leave it
// out of what they store too: the stored transform is the five complete points' one.
TEST_F(GCPDialogTest, OKAndApplyStoreTheFitOfTheCompleteRowsOnly)
{
    CControlPoints const points = Points(5, 0.25);
    m_document.m_georeference = GCPGeoreference(points, RezIvur::kLinearPolynomialTransform);
    // The reference for the comparison below: the same five points fitted with the same model,
    // without a dialog in between.
    CGeoreferenceInfo const complete = GCPGeoreference(points, RezIvur::kLinearPolynomialTransform);
    for (bool const viaApply : {false, true})
    {
        SCOPED_TRACE(viaApply ? "Apply, then Cancel" : "OK");
        CGCPDialog dialog(kImage, m_document);
        int const result = Run(dialog, [viaApply](CGCPDialog& d) {
            // World X stays blank while Y is typed and the row is checked. Being checked is not
            // enough for the fit: the status counts 5 of 6 and the row shows dashes in place of an
            // error.
            AddTypedPoint(d, 600, 600, "", "4599000");
            CPointTable& table = Table(d);
            EXPECT_EQ(6, table.rowCount());
            EXPECT_TRUE(table.GetCheckBox(5)->isChecked());
            EXPECT_EQ("---", table.item(5, CPointTable::kColumnErrorxy)->text());
            EXPECT_TRUE(Status(d).contains("Total Points Used: 5 of 6")) << Status(d).toStdString();
            Click(d, viaApply ? "buttonApply" : "buttonOK");
            // OK closes the dialog but Apply leaves it open, so that pass needs Cancel to end the
            // modal loop and still returns Accepted.
            if (viaApply)
                Click(d, "buttonCancel");
        });
        EXPECT_EQ(QDialog::Accepted, result);
        ASSERT_TRUE(dialog.GetResult());
        EXPECT_EQ(5, dialog.GetResult()->GetControlPointsCount());
        // Counting the stored points would not show a transform that the sixth row had influenced,
        // so transforms are compared. Pixel (600, 600) is that row's own position, where such an
        // influence would show clearly, and the origin is a second place away from it.
        for (Common::CVertex<double> const pixel : {Common::CVertex<double>(600, 600), Common::CVertex<double>(0, 0)})
        {
            Common::CVertex<double> const expected = complete.Page2World(pixel);
            Common::CVertex<double> const stored = dialog.GetResult()->Page2World(pixel);
            EXPECT_NEAR(expected.GetX(), stored.GetX(), 1e-6);
            EXPECT_NEAR(expected.GetY(), stored.GetY(), 1e-6);
        }
    }
}

// A failed switch to Standard puts the model back and fits it again, and Apply keeps following OK:
// neither is on, so an Apply and a Cancel cannot hand over a georeference nothing stored.
TEST_F(GCPDialogTest, AfterAFailedSwitchToStandardTheOldModelIsFittedAndApplyFollowsOK)
{
    CGCPDialog dialog(kImage, m_document);
    int const result = Run(dialog, [](CGCPDialog& d) {
        Choose(d, "Linear Polynomial");
        AddTypedPoint(d, 10, 10, "1", "1");
        AddTypedPoint(d, 20, 20, "2", "2");
        AddTypedPoint(d, 30, 30, "3", "3");
        d.OnStandardMode(true);
        // Affine and linear polynomial both need 3 points, so the model's name is the part of the
        // text that tells whether the status was renewed after the switch failed.
        EXPECT_TRUE(Status(d).contains("Points required for  Linear Polynomial Transform: 3"))
            << "the fit is redone with the model the box shows: " << Status(d).toStdString();
        EXPECT_FALSE(Find<QPushButton>(d, "buttonOK")->isEnabled());
        EXPECT_FALSE(Find<QPushButton>(d, "buttonApply")->isEnabled());
        EXPECT_TRUE(Find<QPushButton>(d, "buttonCancel")->isDefault());
        // A direct call past the disabled button. If it kept anything, Cancel would return
        // Accepted and the two checks after the run would fail.
        d.OnApplyButton();
        Click(d, "buttonCancel");
    });
    EXPECT_EQ(QDialog::Rejected, result);
    EXPECT_FALSE(dialog.GetResult());
}

// Apply follows OK through both mode switches: on a georeferenced document both are on.
TEST_F(GCPDialogTest, ModeSwitchesOnAGeoreferencedDocumentEnableApplyWithOK)
{
    m_document.m_georeference = StandardGeoreference();
    CGCPDialog dialog(kImage, m_document);
    Common::GUI::CResponder::Get().PushAction([&dialog](QDialog&) {
        EXPECT_TRUE(dialog.IsStandardMode());
        EXPECT_FALSE(Find<QPushButton>(dialog, "buttonApply")->isEnabled()) << "nothing to apply yet";
        // A change of mode counts as something to apply, even though no point was edited. Applying
        // it turns the button off, so that the switch back to Standard has to turn it on by
        // itself.
        Find<QRadioButton>(dialog, "gcpModeRadioButton")->setChecked(true);
        EXPECT_FALSE(dialog.IsStandardMode());
        EXPECT_TRUE(Find<QPushButton>(dialog, "buttonApply")->isEnabled());
        Click(dialog, "buttonApply");
        EXPECT_FALSE(Find<QPushButton>(dialog, "buttonApply")->isEnabled());
        Find<QRadioButton>(dialog, "standardModeRadioButton")->setChecked(true);
        EXPECT_TRUE(dialog.IsStandardMode());
        EXPECT_TRUE(Find<QPushButton>(dialog, "buttonOK")->isEnabled());
        EXPECT_TRUE(Find<QPushButton>(dialog, "buttonApply")->isEnabled());
        Click(dialog, "buttonCancel");
    });
    // Pushed after the action, as the dialog takes that first. The Yes is for the question about
    // going back to Standard, the counterpart of the No in the earlier switch test.
    Common::GUI::CResponder::Get().PushResult(CMessageBoxBase::Yes);
    EXPECT_EQ(QDialog::Accepted, QtDialogExecWrapper::exec(&dialog)) << "Apply stored the georeference";
    ASSERT_TRUE(dialog.GetResult());
    EXPECT_TRUE(dialog.GetResult()->IsValid());
}

// On a document whose georeference is invalid a click with the add tool gives a row like any
// other point without a georeference, and no internal error.
TEST_F(GCPDialogTest, AClickOnTheImageOfAnInvalidlyGeoreferencedDocumentAddsARow)
{
    m_document.m_georeference = CGeoreferenceInfo(RezIvur::BGeoReference());
    CGCPDialog dialog(kImage, m_document);
    Run(dialog, [](CGCPDialog& d) {
        // The scripted click needs a view with its final geometry, so the dialog gets a fixed size
        // and the pending layout events are processed before the click is played.
        d.resize(900, 800);
        QCoreApplication::processEvents();
        std::optional<QPoint> const landed =
            ORV::GCP::CCanvasScriptClick::Play(d, QStringLiteral("add points"), QPoint(200, 300), std::nullopt);
        ASSERT_TRUE(landed);
        CPointTable& table = Table(d);
        ASSERT_EQ(1, table.rowCount());
        // The expected pixel is the one Play reports as hit, not the (200, 300) asked for. The new
        // row has no world coordinates and is left unchecked, yet its marker is already in the
        // view.
        EXPECT_EQ(QString::number(landed->x()), table.item(0, CPointTable::kColumnXPixel)->text());
        EXPECT_EQ("", table.item(0, CPointTable::kColumnXWorld)->text());
        EXPECT_FALSE(table.GetCheckBox(0)->isChecked());
        auto* view = Find<ORV::GCP::CRasterViewWidget>(d, "rasterView");
        EXPECT_TRUE(view->GetMarkers().contains(table.GetKey(0)));
        Click(d, "buttonCancel");
    });
    EXPECT_FALSE(LogHas("Valid georeferencing is expected")) << Log().join('\n').toStdString();
}

TEST_F(GCPDialogTest, TheScriptCellOfTheUseColumnReadsAndClicksTheRowsMark)
{
    using ORV::GCP::CPointTableScriptCell;
    m_document.m_georeference = GCPGeoreference(Points(4), RezIvur::kAffineTransform);
    CGCPDialog dialog(kImage, m_document);
    Run(dialog, [](CGCPDialog& d) {
        CPointTable& table = Table(d);
        auto* view = Find<ORV::GCP::CRasterViewWidget>(d, "rasterView");
        Common::CString const key = table.GetKey(1);
        EXPECT_EQ(QStringLiteral("1"), CPointTableScriptCell::Read(d, 1, CPointTable::kColumnUsed));

        // An empty string means that the value was played. The canvas marker and the count of used
        // points have to follow just as after a click by hand: 4 points become 3.
        EXPECT_EQ(QString(), CPointTableScriptCell::Play(d, 1, CPointTable::kColumnUsed, "0"));
        EXPECT_EQ(QStringLiteral("0"), CPointTableScriptCell::Read(d, 1, CPointTable::kColumnUsed));
        EXPECT_FALSE(view->GetMarkers().value(key).used) << "the canvas follows";
        EXPECT_EQ(3, table.GetNumberPointsUsed());
        // Asking for the state the mark already has succeeds and changes nothing. A plain click
        // here would have turned the point on again, which the next line rules out.
        EXPECT_EQ(QString(), CPointTableScriptCell::Play(d, 1, CPointTable::kColumnUsed, "0")) << "already off";
        EXPECT_EQ(QStringLiteral("0"), CPointTableScriptCell::Read(d, 1, CPointTable::kColumnUsed));

        // The cell takes 0 and 1, and other text is refused. A locked table refuses a valid value
        // in the same way, and the same value works once the lock is off.
        EXPECT_EQ(QStringLiteral("not played"), CPointTableScriptCell::Play(d, 1, CPointTable::kColumnUsed, "2"));
        table.OnLockToggled(true);
        EXPECT_EQ(QStringLiteral("not played"), CPointTableScriptCell::Play(d, 1, CPointTable::kColumnUsed, "1"));
        table.OnLockToggled(false);
        EXPECT_EQ(QString(), CPointTableScriptCell::Play(d, 1, CPointTable::kColumnUsed, "1"));
        EXPECT_TRUE(view->GetMarkers().value(key).used);
        EXPECT_EQ(4, table.GetNumberPointsUsed());
        Click(d, "buttonCancel");
    });
}

} // namespace
