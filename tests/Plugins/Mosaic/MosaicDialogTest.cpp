// The Mosaic dialog over documents of the product's list, and the tolerance it checks them with.

#include "Plugins/Mosaic/CCheckListItem.h"
#include "Plugins/Mosaic/CMosaicingDialog.h"
#include "Plugins/Mosaic/CMosaicingFilter.h"

#include "../../Host/HostTempFolder.h"
#include "MosaicDocuments.h"
#include "tests/Common/Code/GUI/GuiTestSupport.h"

#include "Common/Code/Events/CEventDispatcher.h"
#include "Common/Code/GUI/CResponder.h"
#include "Common/Code/Photoshop/CPSSuites.h"
#include "Core/General/CFormatsDB.h"
#include "Core/General/CGeoreferenceFile.h"
#include "Platform/RezIvur/BMathTransform.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Checks how the mosaicking dialog offers source documents and hands over the chosen ones, from
// the tolerance and the reason texts up to a whole run of the filter. Two plain tests call the
// filter and the dialog without any document. The others use a fixture that opens small grid
// documents in a host editor, builds the dialog over the product's document list and works its
// widgets directly. The list, the filter and the responder are shared by the whole process, so the
// fixture resets them around each test. The application environment is registered during static
// initialisation, before any test creates a widget.
testing::Environment* const g_environment =
    testing::AddGlobalTestEnvironment(new GuiTest::ApplicationEnvironment);

using Common::GUI::CResponder;
using ORV::Core::CDocumentList;
using ORV::Mosaic::CCheckListItem;
using ORV::Mosaic::CMosaicingDialog;
using ORV::Mosaic::CMosaicingFilter;

TEST(MosaicToleranceTest, TheSettingGivesAPowerOfTenOrTheDefault)
{
    struct Case
    {
        int setting;
        double tolerance;
    };
    // 1 and 17 are the outermost settings taken as exponents: 17 gives 1e-17, while 0, 18 and the
    // negative -2 fall back to 1e-5. Setting 5 reaches the same 1e-5 by the rule itself.
    Case const cases[] = {{3, 1e-3}, {0, 1e-5}, {18, 1e-5}, {5, 1e-5}, {1, 0.1}, {17, 1e-17}, {-2, 1e-5}};
    // The allowed error scales with the expected value, because a fixed 1e-12 would let almost any
    // tiny number pass for 1e-17.
    for (Case const& c : cases)
        EXPECT_NEAR(CMosaicingFilter::ToleranceOfSetting(c.setting), c.tolerance, c.tolerance * 1e-12)
            << c.setting;
    // There is no registry here: the default setting stands.
    EXPECT_EQ(CMosaicingFilter().GetTolerance(), 1e-5);
}

// The reasons follow a fixed order that is not the order of the bits: 0x200 and 0x400 are worded
// before 0x20. The text starts with two spaces and a capital, later reasons follow a comma in
// lower case, and a single full stop ends it.
TEST(MosaicReasonTextTest, ReasonsInTheirOrderWithFirstAndContinuationForms)
{
    struct Case
    {
        int bits;
        char const* text;
    };
    // 0x400 and 0x800 share one wording, which appears once even when both are set. The X pixel
    // size reason has one space before its bracket when it comes first and two when it continues a
    // list, so the comparison is exact to the space.
    Case const cases[] = {
        {0x10, "  Document not georeferenced."},
        {0x4 | 0x10, "  Unsupported colour mode, document not georeferenced."},
        {0x4 | 0x200, "  Unsupported colour mode, document not affine."},
        {0x400, "  Incompatible coordinate system."},
        {0x800 | 0x400, "  Incompatible coordinate system."},
        {0x40, "  Incompatible X pixel size (check central latitude)."},
        {0x20 | 0x40, "  Incompatible pixel size, incompatible X pixel size  (check central latitude)."},
        {0x1000 | 0x80 | 0x800,
         "  Incompatible coordinate system, incompatible rotation, invalid georeference."},
        {0x1000, "  Invalid georeference."},
        {0x4 | 0x10 | 0x200 | 0x400 | 0x20 | 0x40 | 0x80 | 0x1000,
         "  Unsupported colour mode, document not georeferenced, document not affine, incompatible "
         "coordinate "
         "system, incompatible pixel size, incompatible X pixel size  (check central latitude), incompatible "
         "rotation, invalid georeference."},
    };
    for (Case const& c : cases)
        EXPECT_EQ(CMosaicingDialog::ReasonText(c.bits).toStdString(), c.text) << std::hex << c.bits;
}

// Gives each test its own editor and folder, with helpers that read the dialog's rows and buttons
// as plain values to compare.
class MosaicDialogTest : public ::testing::Test
{
protected:
    // The suites are acquired first, so that the product code can reach this test's editor. The
    // singletons are then destroyed so that documents or selections left by an earlier test cannot
    // show up in this one.
    void SetUp() override
    {
        Common::Photoshop::CPSSuites::Acquire(engine.BasicSuite());
        ORV::Core::CFormatsDB::Destroy();
        CDocumentList::Destroy();
        CMosaicingFilter::Destroy();
        CResponder::Get().Reset();
    }

    // The suites are released last, after the objects that may still use them are gone, and before
    // the engine member itself is destroyed.
    void TearDown() override
    {
        CResponder::Get().Reset();
        CMosaicingFilter::Destroy();
        CDocumentList::Destroy();
        Common::Events::CEventDispatcher::Destroy();
        ORV::Core::CFormatsDB::Destroy();
        Common::Photoshop::CPSSuites::Release();
    }

    // Opens a 10 x 8 document whose corner is given in grid pixels, so left 10 puts it directly to
    // the right of one at 0. It also becomes the current document, which makes the last one opened
    // the target unless MakeCurrent names another. A subfolder allows two files of the same name,
    // and so two documents with one title.
    MosaicTest::SGridDocument Open(std::string const& name, double left = 0, double top = 0,
                                   bool georeferenced = true, PIFourCC mode = Host::CHostDocument::kModeRGB,
                                   int depth = 8, std::string const& subfolder = "")
    {
        std::string const path = subfolder.empty() ? folder.Path() : folder.File(subfolder);
        std::filesystem::create_directories(path);
        return MosaicTest::OpenGridDocument(engine, path, name, 10, 8, left, top, georeferenced, mode, depth);
    }

    // The target is the document made current last.
    void MakeCurrent(MosaicTest::SGridDocument const& document)
    {
        CDocumentList::Get()->SetCurrentDocument(document.product);
    }

    // The cast relies on the dialog filling the tree with CCheckListItem rows at top level. The
    // pointers belong to the tree and must not be used after the dialog is gone.
    static std::vector<CCheckListItem*> Rows(CMosaicingDialog const& dialog)
    {
        std::vector<CCheckListItem*> rows;
        for (int index = 0; index < dialog.documentListView->topLevelItemCount(); ++index)
            rows.push_back(static_cast<CCheckListItem*>(dialog.documentListView->topLevelItem(index)));
        return rows;
    }

    static std::vector<std::string> Titles(CMosaicingDialog const& dialog)
    {
        std::vector<std::string> titles;
        for (CCheckListItem* row : Rows(dialog))
            titles.push_back(row->text(0).toStdString() + "|" + row->text(1).toStdString());
        return titles;
    }

    // Emits the view's signal directly, so the dialog's handler runs at once without a shown
    // window or a mouse position. Whether the row may be ticked is left to that handler.
    static void Click(CMosaicingDialog& dialog, CCheckListItem* row)
    {
        emit dialog.documentListView->itemClicked(row, 0);
    }

    // OK enabled, and which of OK and Cancel is the default.
    static std::string Buttons(CMosaicingDialog const& dialog)
    {
        return std::string(dialog.OKButton->isEnabled() ? "OK on" : "OK off") +
               (dialog.OKButton->isDefault() ? ", OK default" : "") +
               (dialog.CancelButton->isDefault() ? ", Cancel default" : "") +
               (dialog.CancelButton->isEnabled() ? "" : ", Cancel off");
    }

    Host::CHostEditor engine;
    HostTempFolder folder;
};

// The target is never listed; an incompatible document is greyed out with its reasons; the rows
// are sorted by title; with none compatible the selection buttons stay off and OK never comes on.
TEST_F(MosaicDialogTest, TheListShowsTheOtherDocumentsSortedWithTheReasonsOfTheIncompatibleOnes)
{
    Open("plain", 0, 0, false);
    Open("bitmap", 0, 0, false, Host::CHostDocument::kModeBitmap, 1);
    MosaicTest::SGridDocument const wide = Open("wide");
    ORV::Core::Geo::CGeoreferenceInfo coarse;
    // The pixel is 2.5 units wide against the target's 2, while the height of 2 agrees. That is
    // why the X pixel size is the one reason expected for this document.
    std::unique_ptr<RezIvur::BMathTransform> const transform(
        RezIvur::BMathTransform::CreateAffine(2.5, 0, 1000, 0, -2, 5000));
    coarse.SetMathTransform(*transform);
    wide.product->SetGeoreference(coarse);
    // Opened last, so it is the current document when the dialog is built and takes the place of
    // the target.
    MosaicTest::SGridDocument const target = Open("target");

    CMosaicingDialog dialog(nullptr, nullptr, true, Qt::WindowFlags());
    EXPECT_EQ(dialog.GetTarget(), target.product);
    EXPECT_EQ(dialog.DestinationDocumentLabel->text().toStdString(), "target.jpg");
    EXPECT_TRUE(dialog.documentListView->header()->isHidden());
    EXPECT_EQ(Titles(dialog), (std::vector<std::string>{
                                  "bitmap.jpg|  Unsupported colour mode, document not georeferenced.",
                                  "plain.jpg|  Document not georeferenced.",
                                  "wide.jpg|  Incompatible X pixel size (check central latitude).",
                              }));
    for (CCheckListItem* row : Rows(dialog))
        EXPECT_FALSE(row->IsEnabled());
    EXPECT_FALSE(dialog.selectAllButton->isEnabled());
    EXPECT_FALSE(dialog.deselectAllButton->isEnabled());
    // A click on a disabled button does nothing in Qt, and the row clicks that follow must be
    // refused by the dialog, so the count stays at 0.
    dialog.selectAllButton->click();
    for (CCheckListItem* row : Rows(dialog))
        Click(dialog, row);
    EXPECT_EQ(dialog.GetNumberSelected(), 0);
    EXPECT_EQ(Buttons(dialog), "OK off, Cancel default");
}

// Select All, Deselect All, clicks, the space key and the default button; OK hands over the ticked
// rows' documents by ID in the list's order, two documents of one title included.
TEST_F(MosaicDialogTest, TicksFollowTheButtonsAndClicksAndOkHandsOverTheDocumentsByID)
{
    MosaicTest::SGridDocument const first = Open("same", 10, 0);
    // A file of that name in another folder.
    MosaicTest::SGridDocument const second =
        Open("same", 0, 8, true, Host::CHostDocument::kModeRGB, 8, "other");
    Open("plain", 0, 0, false);
    MosaicTest::SGridDocument const zebra = Open("zebra", 10, 8);
    MosaicTest::SGridDocument const alpha = Open("alpha", -10, 0);
    MosaicTest::SGridDocument const target = Open("target");
    MakeCurrent(target);

    CMosaicingDialog dialog(nullptr, nullptr, true, Qt::WindowFlags());
    std::vector<CCheckListItem*> rows = Rows(dialog);
    // Sorted by title, the rows are alpha, plain, same, same and zebra. The test stops here if one
    // is missing, since the steps below index into them.
    ASSERT_EQ(rows.size(), 5u) << testing::PrintToString(Titles(dialog));
    EXPECT_EQ(rows[0]->GetDocumentID(), alpha.id);
    EXPECT_EQ(rows[4]->GetDocumentID(), zebra.id);
    EXPECT_EQ(rows[3]->text(0).toStdString(), "same.jpg");
    EXPECT_TRUE(dialog.selectAllButton->isEnabled());
    EXPECT_EQ(Buttons(dialog), "OK off, Cancel default");

    struct Step
    {
        char const* what;
        std::function<void()> act;
        int ticked;
        char const* buttons;
    };
    CCheckListItem* const plain = rows[1];
    // The steps build on one another: each starts from the ticks the one before it left, so they
    // cannot be reordered alone. Select All gives 4 of the 5 rows because plain is not
    // georeferenced. The last five steps go from 0 to 1, 2, 1 and 2, ending with both rows titled
    // same ticked and zebra unticked.
    Step const steps[] = {
        {"select all", [&] { dialog.selectAllButton->click(); }, 4, "OK on, OK default"},
        {"the disabled row stays unticked", [&] { Click(dialog, plain); }, 4, "OK on, OK default"},
        {"deselect all", [&] { dialog.deselectAllButton->click(); }, 0, "OK off, Cancel default"},
        {"a click ticks", [&] { Click(dialog, rows[4]); }, 1, "OK on, OK default"},
        {"a second click unticks the last", [&] { Click(dialog, rows[4]); }, 0, "OK off, Cancel default"},
        {"the space key ticks the current row",
         [&]
         {
             // The key acts on the current row, so that is set first. Making a row current does
             // not tick it, as the count of 1 shows.
             dialog.documentListView->setCurrentItem(rows[2]);
             QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
             // sendEvent delivers the key before it returns and does not take over the event,
             // which can therefore live on the stack.
             QCoreApplication::sendEvent(dialog.documentListView, &space);
         },
         1, "OK on, OK default"},
        {"another row", [&] { Click(dialog, rows[4]); }, 2, "OK on, OK default"},
        {"one of two unticked keeps OK", [&] { Click(dialog, rows[4]); }, 1, "OK on, OK default"},
        {"the other of one title", [&] { Click(dialog, rows[3]); }, 2, "OK on, OK default"},
    };
    for (Step const& step : steps)
    {
        step.act();
        EXPECT_EQ(dialog.GetNumberSelected(), step.ticked) << step.what;
        EXPECT_EQ(Buttons(dialog), step.buttons) << step.what;
    }
    EXPECT_FALSE(plain->IsTicked());

    // The dialog is never run modally here; accepting it still sets the result and leaves the
    // selection to be read.
    dialog.OKButton->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetSelection(),
              (std::vector<int32_t>{rows[2]->GetDocumentID(), rows[3]->GetDocumentID()}));
    // Which of two equal titles comes first is not laid down, so the IDs are compared without
    // regard to order.
    std::vector<int32_t> const sameTitle{first.id, second.id};
    EXPECT_TRUE(
        std::is_permutation(dialog.GetSelection().begin(), dialog.GetSelection().end(), sameTitle.begin()));
}

// Rows are sorted by title after they were made in the list's order: a click ticks the document of
// the row clicked, whatever place that document had before the sorting.
TEST_F(MosaicDialogTest, AfterSortingAClickTicksTheDocumentOfTheRowClicked)
{
    // The list's order is c, b, a and the sorted rows are a, b, c. If a click used the row's place
    // in the list, clicking a at row 0 would tick c. The middle document b has place 1 in both
    // orders and could not show such a mix-up, so the outer two are tried as well.
    MosaicTest::SGridDocument const c = Open("c", 10, 0);
    MosaicTest::SGridDocument const b = Open("b", 0, 8);
    MosaicTest::SGridDocument const a = Open("a", 10, 8);
    MakeCurrent(Open("target"));
    for (MosaicTest::SGridDocument const* clicked : {&a, &b, &c})
    {
        // A new dialog for each document starts without ticks, so the selection holds just the one
        // clicked.
        CMosaicingDialog dialog(nullptr, nullptr, true, Qt::WindowFlags());
        for (CCheckListItem* row : Rows(dialog))
            if (row->GetDocumentID() == clicked->id)
                Click(dialog, row);
        dialog.OKButton->click();
        EXPECT_EQ(dialog.GetSelection(), (std::vector<int32_t>{clicked->id}))
            << clicked->product->GetName().toStdString();
    }
}

// RunDialog: accepted, the target and the selection are recorded with status 0; cancelled, status
// -128 and the earlier selection stays.
TEST_F(MosaicDialogTest, ACancelledDialogLeavesTheStatusCancelledAndTheSelectionAsItWas)
{
    MosaicTest::SGridDocument const source = Open("source", 10, 0);
    MosaicTest::SGridDocument const target = Open("target");
    CMosaicingFilter& filter = *CMosaicingFilter::Get();
    // The answer is queued before RunDialog, because the call does not return until the dialog has
    // been closed.
    CResponder::Get().PushAction(
        [](QDialog& shown)
        {
            auto& dialog = static_cast<CMosaicingDialog&>(shown);
            dialog.selectAllButton->click();
            dialog.OKButton->click();
        });
    filter.RunDialog();
    EXPECT_EQ(filter.GetStatus(), 0);
    EXPECT_EQ(filter.GetTargetDocumentID(), target.id);
    EXPECT_EQ(filter.GetSelectedDocumentIDs(), (std::vector<int32_t>{source.id}));

    // With source current, the cancelled dialog has a different target from the accepted one. The
    // target ID checked below would change if cancelling recorded anything.
    MakeCurrent(source);
    CResponder::Get().PushAction([](QDialog& shown)
                                 { static_cast<CMosaicingDialog&>(shown).CancelButton->click(); });
    filter.RunDialog();
    EXPECT_EQ(filter.GetStatus(), CMosaicingFilter::kCancelled);
    EXPECT_EQ(filter.GetTargetDocumentID(), target.id);
    EXPECT_EQ(filter.GetSelectedDocumentIDs(), (std::vector<int32_t>{source.id}));

    // Unanswered, the dialog takes its default button, Cancel.
    filter.RunDialog();
    // No action was queued for this run and nothing was ticked, so OK was off and Cancel was the
    // default.
    EXPECT_EQ(filter.GetStatus(), CMosaicingFilter::kCancelled);
}

} // namespace
