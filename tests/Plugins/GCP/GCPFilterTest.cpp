// The GCP filter over the stand-in editor: the preview it reads at every depth, the dialog it
// opens on it, and the commands it refuses.
#include "GCPTestSupport.h"

#include "Common/Code/Photoshop/CPSException.h"
#include "Host/Documents/CDocumentContent.h"
#include "Host/Documents/CHostDocument.h"
#include "Host/Documents/CHostDocuments.h"
#include "Host/Engine/CDescriptor.h"
#include "Host/Suites/CFilterRecordBuilder.h"
#include "Plugins/GCP/CGCPDialog.h"
#include "Plugins/GCP/CGCPFilter.h"
#include "Plugins/GCP/CGCPPreviewReader.h"
#include "Plugins/GCP/CRasterViewWidget.h"

#include <QLabel>

#include <memory>

namespace
{

using GCPTest::GCPFixture;
using ORV::GCP::CGCPDialog;
using ORV::GCP::CGCPFilter;
using ORV::GCP::CGCPPreviewReader;

class GCPFilterTest : public GCPFixture
{
protected:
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
        QImage const preview = CGCPPreviewReader::Read(*builder.Record(), QSize(250, 250));
        ASSERT_FALSE(preview.isNull());
        EXPECT_EQ(QSize(250, 125), preview.size());
        EXPECT_EQ(qRgb(255, 255, 255), preview.pixel(0, 0)) << "a blank document is white at every depth";
        EXPECT_EQ(qRgb(255, 255, 255), preview.pixel(249, 124));

        ORV::GCP::CGCPDocumentInfo const document = CGCPFilter::DescribeDocument(*builder.Record());
        EXPECT_EQ(400, document.m_geometry.width);
        EXPECT_EQ(200, document.m_geometry.height);
        EXPECT_EQ(c.depth, document.m_colourDepth);
        CGCPDialog dialog(FloatRect{0, 0, 199, 399}, document);
        ASSERT_NE(nullptr, dialog.GetOverviewView()->GetImage());
        EXPECT_EQ(QSize(250, 125), dialog.GetOverviewView()->GetImage()->size());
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
    Common::GUI::CResponder::Get().PushResult(QDialog::Rejected);
    // Without a command descriptor the command is 'null', which opens the dialog.
    EXPECT_EQ(-128, filter.Enter(kPIFilterSelectorStart, builder.Record(), &data));
    EXPECT_FALSE(filter.GetGeoreference());
    EXPECT_FALSE(filter.GetTransformNow());
}

TEST_F(GCPFilterTest, AnotherCommandIsRefusedWithBadParametersAndNoDialog)
{
    Open(40, 20, Host::kModeRGB, 8);
    CGCPFilter filter;
    auto const start = [&](PIFourCC value) {
        Host::CDescriptor command;
        command.Put('HLkC', Host::CValue::Enumerated('AgtC', value));
        Host::CFilterRecordBuilder builder(engine, nullptr, &command, 0);
        int32_t data = 0;
        return filter.Enter(kPIFilterSelectorStart, builder.Record(), &data);
    };
    try
    {
        start('HLeT');
        ADD_FAILURE() << "the command was not refused";
    }
    catch (Common::Photoshop::CPSException const& error)
    {
        EXPECT_EQ(CGCPFilter::kErrorBadParameters, error.GetErrorCode());
    }
    EXPECT_TRUE(Log().isEmpty()) << "no dialog ran";
    Common::GUI::CResponder::Get().PushResult(QDialog::Rejected);
    EXPECT_EQ(-128, start(CGCPFilter::kCommandGeoreference));
    EXPECT_FALSE(Log().isEmpty());
}

} // namespace
