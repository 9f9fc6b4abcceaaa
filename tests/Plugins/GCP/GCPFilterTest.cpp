// The GCP filter over the stand-in editor: the preview it reads at every depth, the dialog it
// opens on it, and the commands it refuses.
#include "GCPTestSupport.h"

#include "Common/Code/Events/CEventDispatcher.h"
#include "Common/Code/GUI/CMessageBoxBase.h"
#include "Common/Code/GUI/QtDialogExecWrapper.h"
#include "Common/Code/Photoshop/CPSException.h"
#include "Core/General/CDocumentList.h"
#include "Core/General/CFormatsDB.h"
#include "Host/Documents/CDocumentEvents.h"
#include "Host/Documents/CDocumentContent.h"
#include "Host/Documents/CHostDocument.h"
#include "Host/Documents/CHostDocuments.h"
#include "Host/Engine/CDescriptor.h"
#include "Host/Suites/CFilterRecordBuilder.h"
#include "Plugins/GCP/CGCPDialog.h"
#include "Plugins/GCP/CGCPFilter.h"
#include "Plugins/GCP/CGCPPreviewReader.h"
#include "Plugins/GCP/CPointTable.h"
#include "Plugins/GCP/CRasterViewWidget.h"
#include "tests/Host/HostTempFolder.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <fstream>
#include <memory>

namespace
{

using GCPTest::GCPFixture;
using ORV::GCP::CGCPDialog;
using ORV::GCP::CGCPFilter;
using ORV::GCP::CGCPPreviewReader;

// These tests run the filter's entry point and its helpers in-process against the fixture's host
// engine. A test opens a blank document, builds a filter record from the engine, and passes that
// record to the preview reader, to DescribeDocument or to Enter. Enter runs a modal dialog, so
// whatever answers it has to be queued in the responder beforehand, and the responder's log then
// shows whether a box appeared. The derived document fixture also registers the document in the
// product's own list, from which the name and georeference are read.
class GCPFilterTest : public GCPFixture
{
protected:
    // Opens the document in the engine alone. The product's document list is left untouched, which
    // is enough for tests that need only size, mode, depth and pixels.
    void Open(int32_t width, int32_t height, PIFourCC mode, int32_t depth)
    {
        Host::CHostDocument document;
        document.title = "Map";
        document.width = width;
        document.height = height;
        document.mode = mode;
        document.content = std::make_shared<Host::CDocumentContent const>(
            Host::CDocumentContent::Blank(width, height, 72.0, mode, depth, false));
        engine.Documents().Open(document);
    }
};

TEST_F(GCPFilterTest, ThePreviewAndTheDialogWorkAtEveryDepth)
{
    struct Case
    {
        PIFourCC mode;
        int32_t depth;
    };
    for (Case const c : {Case{Host::kModeRGB, 8}, Case{Host::kModeRGB, 16}, Case{Host::kModeRGB, 32},
                         Case{Host::kModeGray, 8}, Case{Host::kModeGray, 16}, Case{Host::kModeGray, 32}})
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " depth " << c.depth);
        Open(400, 200, c.mode, c.depth);
        Host::CFilterRecordBuilder builder(engine, nullptr, nullptr, 0);
        // The preview keeps the aspect ratio inside the 250 x 250 box: 400 x 200 is scaled by 250
        // / 400 = 0.625, which gives 250 x 125.
        QImage const preview = CGCPPreviewReader::Read(*builder.Record(), QSize(250, 250));
        ASSERT_FALSE(preview.isNull());
        EXPECT_EQ(QSize(250, 125), preview.size());
        EXPECT_EQ(qRgb(255, 255, 255), preview.pixel(0, 0)) << "a blank document is white at every depth";
        // This is the last pixel of the 250 x 125 preview, so a final row or column left unfilled
        // would show up here.
        EXPECT_EQ(qRgb(255, 255, 255), preview.pixel(249, 124));

        ORV::GCP::CGCPDocumentInfo const document = CGCPFilter::DescribeDocument(*builder.Record());
        EXPECT_EQ(400, document.m_geometry.width);
        EXPECT_EQ(200, document.m_geometry.height);
        EXPECT_EQ(c.depth, document.m_colourDepth);
        // The bounds run top, left, bottom, right and name the last row and column rather than the
        // size: 200 rows and 400 columns give 199 and 399.
        CGCPDialog dialog(FloatRect{0, 0, 199, 399}, document);
        ASSERT_NE(nullptr, dialog.GetOverviewView()->GetImage());
        EXPECT_EQ(QSize(250, 125), dialog.GetOverviewView()->GetImage()->size());
        // Of the six cases, only 32-bit RGB is expected to show the warning picture; 32-bit grey
        // must leave the label empty.
        bool const rgb32 = c.mode == Host::kModeRGB && c.depth == 32;
        EXPECT_EQ(rgb32, !dialog.findChild<QLabel*>("warningPixmap")->pixmap().isNull());
    }
}

TEST_F(GCPFilterTest, OnlyTheGeoreferenceCommandOpensTheDialog)
{
    Open(40, 20, Host::kModeRGB, 8);
    CGCPFilter filter;
    Host::CFilterRecordBuilder builder(engine, nullptr, nullptr, 0);
    int32_t data = 0;
    // The answer must be queued before Enter, which does not return until the modal dialog has
    // closed.
    Common::GUI::CResponder::Get().PushResult(QDialog::Rejected);
    // Without a command descriptor the command is 'null', which opens the dialog.
    EXPECT_EQ(-128, filter.Enter(kPIFilterSelectorStart, builder.Record(), &data));
    // A cancelled dialog must leave nothing behind that a caller could take for a result: neither
    // a georeference nor a request to transform.
    EXPECT_FALSE(filter.GetGeoreference());
    EXPECT_FALSE(filter.GetTransformNow());
}

// The command is the enumerated 'AgkC' the launcher plays: another value is refused with the editor's
// bad-parameters code before any dialog; a descriptor without that key opens the dialog as 'null'.
TEST_F(GCPFilterTest, AnotherCommandIsRefusedWithBadParametersAndNoDialog)
{
    struct SCase
    {
        PIFourCC key;
        PIFourCC value;
        bool refused;
    };
    SCase const cases[] = {
        {CGCPFilter::kCommandKey, 'HLeT', true},
        {CGCPFilter::kCommandKey, 'Bogs', true},
        {CGCPFilter::kCommandKey, CGCPFilter::kCommandGeoreference, false},
        {'HLkC', 'Bogs', false},
    };
    Open(40, 20, Host::kModeRGB, 8);
    // One filter serves all four cases, so the refusals that come first must leave it able to open
    // the dialog for the later ones.
    CGCPFilter filter;
    for (SCase const& c : cases)
    {
        Host::CDescriptor command;
        command.Put(c.key, Host::CValue::Enumerated(CGCPFilter::kCommandType, c.value));
        Host::CFilterRecordBuilder builder(engine, nullptr, &command, 0);
        int32_t data = 0;
        // A result is queued only when a dialog is expected, because a refused command opens
        // nothing that would take it.
        if (!c.refused)
            Common::GUI::CResponder::Get().PushResult(QDialog::Rejected);
        int32_t result = 0;
        try
        {
            result = filter.Enter(kPIFilterSelectorStart, builder.Record(), &data);
            // Reached only when Enter returned without throwing, so it fails for a case that
            // should have been refused. The catch block makes the opposite check.
            EXPECT_FALSE(c.refused) << "the command was not refused: " << c.value;
        }
        catch (Common::Photoshop::CPSException const& error)
        {
            EXPECT_TRUE(c.refused) << c.value;
            EXPECT_EQ(CGCPFilter::kErrorBadParameters, error.GetErrorCode());
        }
        if (!c.refused)
            EXPECT_EQ(-128, result) << "the dialog ran and was cancelled";
        // An empty log means no dialog ran, which must coincide with refusal. Taking the log,
        // rather than just reading it, keeps one case's entries from being counted in the next.
        EXPECT_EQ(Common::GUI::CResponder::Get().TakeLog().isEmpty(), c.refused) << "a dialog ran only for " << c.value;
    }
}

// The dialog the filter opens reads the product's current document: its name, what its colour
// mode allows and its georeference, with the warning when its reference format keeps no points.
class GCPFilterDocumentTest : public GCPFilterTest
{
protected:
    void SetUp() override
    {
        // The suites are acquired by the base class first; the product's document list is then
        // dropped so that each test starts with no documents from an earlier one.
        GCPFilterTest::SetUp();
        ORV::Core::CDocumentList::Destroy();
    }
    void TearDown() override
    {
        // The product's singletons go before the base class releases the suites, the reverse of
        // the order in SetUp.
        ORV::Core::CDocumentList::Destroy();
        Common::Events::CEventDispatcher::Destroy();
        GCPFilterTest::TearDown();
    }

    // A 40 x 20 JPEG made current, with a world file of pixel size 5 at (300000, 5000000) when asked.
    void OpenProductDocument(bool worldFile, PIFourCC mode = Host::kModeRGB, int32_t depth = 8)
    {
        std::string const image = m_folder.File("map.jpg");
        // The file holds a single character and no real image; the pixels come from the blank
        // content passed to OpenDocument.
        std::ofstream(image) << "x";
        // A world file shares the image's base name and gives the centre of the top left pixel.
        // With a pixel size of 5 the centre lies 2.5 inside the corner, so 300002.5 and 4999997.5
        // stand for the corner (300000, 5000000).
        if (worldFile)
            std::ofstream(m_folder.File("map.jgw")) << "5\n0\n0\n-5\n300002.5\n4999997.5\n";
        Host::CHostDocument record;
        record.title = "map.jpg";
        record.path = image;
        record.format = "JPEG";
        int32_t const id = Host::CDocumentEvents::OpenDocument(
            engine, record, Host::CDocumentContent::Blank(40, 20, 72, mode, depth), "Open");
        ORV::Core::CDocumentList* const list = ORV::Core::CDocumentList::Get();
        // The document is looked up first and added only when the list does not know the id yet,
        // so it is not entered twice.
        ORV::Core::CDocument* document = list->FindDocument(id);
        if (!document)
            document = list->AddDocument(id);
        list->SetCurrentDocument(document);
        if (worldFile)
        {
            ASSERT_TRUE(document->LocateGeoreferencing());
        }
        // Drops whatever opening the document logged, so that the tests' log checks see only what
        // the dialog reports.
        Common::GUI::CResponder::Get().TakeLog();
    }

    HostTempFolder m_folder;
};

TEST_F(GCPFilterDocumentTest, TheDialogOpensOnTheCurrentDocumentsGeoreference)
{
    OpenProductDocument(true);
    Host::CFilterRecordBuilder builder(engine, nullptr, nullptr, 0);
    ORV::GCP::CGCPDocumentInfo const document = CGCPFilter::DescribeDocument(*builder.Record());
    EXPECT_EQ("map.jpg", document.m_name);
    EXPECT_TRUE(document.m_supportsReprojection);
    ASSERT_TRUE(document.m_georeference);
    EXPECT_TRUE(document.m_georeference->IsValid());
    EXPECT_FALSE(document.m_formatStoresPoints) << "a world file keeps no points";

    CGCPFilter filter;
    // The warning comes while the dialog is built, before its modal loop takes the action.
    Common::GUI::CResponder::Get().PushResult(CMessageBoxBase::Ok);
    // The checks run inside Enter, while the dialog is modal. Clicking OK at the end is what
    // closes it, and a failed ASSERT leaves only this lambda, not the test.
    Common::GUI::CResponder::Get().PushAction([](QDialog& shown) {
        auto* gcp = qobject_cast<CGCPDialog*>(&shown);
        ASSERT_NE(nullptr, gcp);
        CGCPDialog& dialog = *gcp;
        EXPECT_TRUE(dialog.IsGeoreferenced());
        EXPECT_TRUE(dialog.IsStandardMode());
        auto* table = dialog.findChild<ORV::GCP::CPointTable*>("m_pointTable");
        // The world file supplies no points, so the table is filled with four derived ones. The
        // first is the north-east one: column 39 is the last of 40, and 300000 + 39 * 5 = 300195,
        // while row 0 keeps 5000000.
        ASSERT_EQ(4, table->rowCount());
        EXPECT_EQ("NE", table->item(0, ORV::GCP::CPointTable::kColumnName)->text());
        EXPECT_EQ("39", table->item(0, ORV::GCP::CPointTable::kColumnXPixel)->text());
        EXPECT_EQ("300195.000", table->item(0, ORV::GCP::CPointTable::kColumnXWorld)->text());
        EXPECT_EQ("5000000.000", table->item(0, ORV::GCP::CPointTable::kColumnYWorld)->text());
        EXPECT_TRUE(dialog.findChild<QPushButton*>("buttonOK")->isEnabled());
        dialog.findChild<QPushButton*>("buttonOK")->click();
    });
    int32_t data = 0;
    EXPECT_EQ(0, filter.Enter(kPIFilterSelectorStart, builder.Record(), &data));
    EXPECT_TRUE(LogHas("does not support the storage of points")) << "the box wraps its text";
    ASSERT_TRUE(filter.GetGeoreference());
    // The accepted georeference must still match the world file: 300000 + 2 * 5 = 300010 and
    // 5000000 - 4 * 5 = 4999980.
    Common::CVertex<double> const corner = filter.GetGeoreference()->Page2World(Common::CVertex<double>(2, 4));
    EXPECT_DOUBLE_EQ(300010.0, corner.GetX());
    EXPECT_DOUBLE_EQ(4999980.0, corner.GetY());
}

TEST_F(GCPFilterDocumentTest, ADocumentWithoutReferenceOrInAModeThatCannotBeTransformedOpensAsSuch)
{
    OpenProductDocument(false, Host::kModeLab, 32);
    Host::CFilterRecordBuilder builder(engine, nullptr, nullptr, 0);
    ORV::GCP::CGCPDocumentInfo const document = CGCPFilter::DescribeDocument(*builder.Record());
    EXPECT_EQ("map.jpg", document.m_name);
    EXPECT_FALSE(document.m_georeference);
    EXPECT_FALSE(document.m_supportsReprojection);
    // The tip checked below is a session notice, so the record of notices is reset first;
    // otherwise the outcome could depend on which tests ran earlier in the process.
    CGCPDialog::ResetSessionNoticesForTesting();
    // The dialog is only constructed, never run, so no answer is queued; the tip has to be logged
    // during construction.
    CGCPDialog dialog(FloatRect{0, 0, 19, 39}, document);
    EXPECT_FALSE(dialog.IsGeoreferenced());
    EXPECT_FALSE(dialog.findChild<QComboBox*>("transformationComboBox")->isEnabled());
    EXPECT_TRUE(LogHas("Tip: Orvella does not support"));
}

} // namespace
