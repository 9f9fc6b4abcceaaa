// The round trip: an image cut into 2 x 2 tiles without margins, each with its world file, the four
// tiles opened, the other three mosaicked into the bottom-right one and the result converted to
// GeoTIFF. GDAL reads back the image's size and geotransform, and the image's own pixels.

#include "Plugins/General/CMenuLauncher.h"
#include "Plugins/General/PluginSingletons.h"
#include "Plugins/Mosaic/CCheckListItem.h"
#include "Plugins/Mosaic/CMosaicingDialog.h"
#include "Plugins/Mosaic/CMosaicingFilter.h"
#include "Plugins/Tiling/CTiling.h"
#include "Plugins/Tiling/CTilingDialog.h"
#include "Plugins/Tiling/CTilingDialogData.h"

#include "../Tiling/TilingSource.h"
#include "tests/Common/Code/GUI/GuiTestSupport.h"

#include "Common/Code/Events/CEventDispatcher.h"
#include "Common/Code/GUI/CResponder.h"
#include "Common/Code/Geo/CGeoBaseCommon.h"
#include "Common/Code/Photoshop/CDocumentDesc.h"
#include "Common/Code/Photoshop/CPSSuites.h"
#include "Core/Events/Requests/CConvertToGeoTiffData.h"
#include "Core/Events/Requests/CConvertToGeoTiffRequestEvent.h"
#include "Core/General/CDocument.h"
#include "Core/General/CDocumentList.h"
#include "Core/General/CFormatsDB.h"
#include "Host/Documents/CHostDocuments.h"
#include "Host/Editor/CHostEditor.h"
#include "tests/Plugins/ProductStringIds.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cpl_conv.h>
#include <gdal.h>
#include <gtest/gtest.h>
#include <ogr_srs_api.h>

#include <array>
#include <cstdlib>
#include <vector>

namespace
{

// Drives tiling, mosaicking and GeoTIFF conversion one after the other through the product's own
// entry points and compares the final file with the known source. The fixture writes a
// georeferenced image, queues the answers for the tiling dialog and opens the tiles through the
// editor. The test then answers the mosaic dialog, lets the menu launcher build the mosaic and
// sends the conversion request. Answers must be queued before the call that shows the dialog.
// Documents reach the later steps through the shared document list, so which one is current
// matters throughout.
testing::Environment* const g_environment =
    testing::AddGlobalTestEnvironment(new GuiTest::ApplicationEnvironment);

using Common::GUI::CResponder;
using ORV::Core::CDocument;
using ORV::Core::CDocumentList;

// Both sizes are even, so a 2 x 2 cut gives four tiles of exactly 30 x 20 pixels with no
// remainder.
constexpr int kWidth = 60;
constexpr int kHeight = 40;
// In GDAL's order: left edge, pixel width, row rotation, top edge, column rotation, pixel height.
// The height is negative because rows run southwards. The bottom-right tile therefore begins at
// 500000 + 30 * 30 = 500900 and 6000000 - 20 * 30 = 5999400.
std::array<double, 6> const kTransform = {500000.0, 30.0, 0.0, 6000000.0, 0.0, -30.0};

class MosaicRoundTripTest : public ::testing::Test
{
protected:
    // Puts the process-wide state back to a known start, since schemas, singletons and the
    // reference writer would otherwise carry over from another test.
    void SetUp() override
    {
        ::setenv("ORVELLA_INSTALL_PREFIX", ORVELLA_STAGE_PREFIX, 1);
        Common::Photoshop::CPSSuites::Acquire(engine.BasicSuite());
        ORV::Core::CFormatsDB::Destroy();
        CDocumentList::Destroy();
        ORV::Mosaic::CMosaicingFilter::Destroy();
        CResponder::Get().Reset();
        ORV::Tile::CTilingDialogData::ResetSchemas();
        ORV::Tile::CTiling::SetReferenceWriter(nullptr);
        Common::Geo::CGeoBaseCommon::LoadDataSource(Common::CString(), Common::CString());
        // The mosaic event reads the run's offset, as after the plug-ins' start-up.
        ORV::RegisterPluginSingletons();
        ProductStringIds::Add(engine.StringIds());
        ASSERT_TRUE(folder.isValid());
        // Registered after the old list was destroyed, so the dispatcher gets the instance this
        // test uses.
        Common::Events::CEventDispatcher::RegisterEventHandler(CDocumentList::Get(), false);
    }

    // The suites are released after the singletons that may use them, and the environment variable
    // is removed because it would stay set for the whole process.
    void TearDown() override
    {
        CResponder::Get().Reset();
        ORV::Tile::CTilingDialogData::ResetSchemas();
        ORV::Mosaic::CMosaicingFilter::Destroy();
        CDocumentList::Destroy();
        Common::Events::CEventDispatcher::Destroy();
        ORV::Core::CFormatsDB::Destroy();
        Common::Photoshop::CPSSuites::Release();
        ::unsetenv("ORVELLA_INSTALL_PREFIX");
    }

    // The product lists the editor's active document and finds its georeference.
    CDocument* List(int32_t id)
    {
        CDocumentList& list = *CDocumentList::Get();
        CDocument* const product = list.AddDocument(id);
        // Every call moves the current document, so after several the last one listed is current.
        list.SetCurrentDocument(product);
        EXPECT_TRUE(product->LocateGeoreferencing());
        return product;
    }

    // city.tif of distinct pixels, made a GeoTIFF in EPSG:32633.
    int32_t MakeSource()
    {
        QString const path = folder.path() + QStringLiteral("/city.tif");
        int32_t const id = TilingTest::MakePaintedDocument(engine, kWidth, kHeight, std::string(), path);
        GDALAllRegister();
        // The georeference is written into the file on disk, behind the editor's back, so the
        // document that is already open has to learn it from the file.
        GDALDatasetH const dataset = GDALOpen(path.toUtf8().constData(), GA_Update);
        EXPECT_NE(dataset, nullptr);
        std::array<double, 6> transform = kTransform;
        GDALSetGeoTransform(dataset, transform.data());
        OGRSpatialReferenceH const utm = OSRNewSpatialReference(nullptr);
        OSRImportFromEPSG(utm, 32633);
        char* wkt = nullptr;
        // GDAL allocates the text, so it is freed with CPLFree and not with delete.
        OSRExportToWkt(utm, &wkt);
        GDALSetProjection(dataset, wkt);
        CPLFree(wkt);
        OSRDestroySpatialReference(utm);
        // Closing writes the changes to disk. It has to come before List, which looks for the
        // georeference.
        GDALClose(dataset);
        List(id);
        return id;
    }

    // Queues the answer for the next dialog and returns. The lambda runs later, inside DoTiling,
    // so it captures the path and the format name by value.
    void AnswerTiling(QString const& destination)
    {
        // The name comes from the formats database so that it matches the text in the combo box;
        // findText gives -1 for a text it does not find.
        QString const entry = ORV::Core::CFormatsDB::Get()
                                  ->GetFormatByID(Common::Geo::eGeoreferenceFormatWorldFile)
                                  ->GetName();
        CResponder::Get().PushAction(
            [=](QDialog& shown)
            {
                auto& dialog = static_cast<ORV::Tile::CTilingDialog&>(shown);
                dialog.m_horTilesNumber->setText(QStringLiteral("2"));
                dialog.m_vertTilesNumber->setText(QStringLiteral("2"));
                // Without margins the tiles meet edge to edge and do not overlap, so each source
                // pixel lies in exactly one tile.
                dialog.m_horMargins->setText(QStringLiteral("0"));
                dialog.m_vertMargins->setText(QStringLiteral("0"));
                dialog.m_referenceFileFormats->setCurrentIndex(
                    dialog.m_referenceFileFormats->findText(entry));
                dialog.m_destinationPath->setText(destination);
                dialog.m_OK->click();
            });
    }

    // Opens the tile through the editor's own open event, without dialogs, and takes the ID from
    // the document that is active afterwards.
    int32_t OpenTile(QString const& path)
    {
        Host::CDescriptor open;
        open.Put('null', Host::CValue::Alias(path.toStdString()));
        EXPECT_EQ(engine.Play('Opn ', &open, kPIDialogSilent), 0) << path.toStdString();
        int32_t const id = engine.Documents().Active()->id;
        List(id);
        return id;
    }

    Host::CHostEditor engine;
    QTemporaryDir folder;
};

TEST_F(MosaicRoundTripTest, TilesMosaickedBackIntoTheLastOneGiveTheImageAndItsGeotransform)
{
    int32_t const source = MakeSource();
    QString const tiles = folder.path() + QStringLiteral("/tiles");
    ASSERT_TRUE(QDir().mkpath(tiles));
    AnswerTiling(tiles);
    ASSERT_EQ(ORV::Tile::CTiling::DoTiling(source), 0);

    std::vector<int32_t> opened;
    for (int number = 1; number <= 4; ++number)
        opened.push_back(OpenTile(tiles + QStringLiteral("/city_%1.tif").arg(number)));
    int32_t const target = opened.back();
    // The target is removed from the vector before the lambda below copies it, which leaves the
    // three source tiles.
    opened.pop_back();

    // The editor and the product each keep their own current document, and both are set to the
    // target.
    Common::Photoshop::CDocumentDesc::SetDocumentCurrent(target);
    CDocumentList::Get()->SetCurrentDocument(CDocumentList::Get()->FindDocument(target));
    CResponder::Get().PushAction(
        [opened](QDialog& shown)
        {
            auto& dialog = static_cast<ORV::Mosaic::CMosaicingDialog&>(shown);
            for (int index = 0; index < dialog.documentListView->topLevelItemCount(); ++index)
            {
                auto* row =
                    static_cast<ORV::Mosaic::CCheckListItem*>(dialog.documentListView->topLevelItem(index));
                // Rows are picked by ID instead of with Select All, because the source image was
                // listed too and could otherwise be ticked along with the tiles.
                if (std::find(opened.begin(), opened.end(), row->GetDocumentID()) != opened.end())
                    emit dialog.documentListView->itemClicked(row, 0);
            }
            dialog.OKButton->click();
        });
    ORV::Core::CMenuLauncher::OnOpenMosiacDialog();
    // The next step works on this document, so the test stops here if the dialog left none.
    ASSERT_NE(ORV::Core::CMenuLauncher::m_MosaicDocument, nullptr);
    ORV::Core::CMenuLauncher::UpdateHPMosaic();
    // The offset is in pixels from the target's top-left corner to that of the mosaic. The target
    // is the bottom-right 30 x 20 tile, so the mosaic starts 30 columns to the left and 20 rows
    // up.
    EXPECT_EQ(ORV::Mosaic::CMosaicingFilter::Get()->GetNWOffset().GetX(), -30.0);
    EXPECT_EQ(ORV::Mosaic::CMosaicingFilter::Get()->GetNWOffset().GetY(), -20.0);

    QString const geotiff = folder.path() + QStringLiteral("/mosaic.tif");
    // The file has to be complete when SendEvent returns, since GDAL opens it straight away.
    Common::Events::CEventDispatcher::SendEvent(new ORV::Core::Events::CConvertToGeoTiffRequestEvent(
        ORV::CConvertToGeoTiffData(Common::CString(geotiff))));

    GDALDatasetH const dataset = GDALOpen(geotiff.toUtf8().constData(), GA_ReadOnly);
    ASSERT_NE(dataset, nullptr);
    EXPECT_EQ(GDALGetRasterXSize(dataset), kWidth);
    EXPECT_EQ(GDALGetRasterYSize(dataset), kHeight);
    std::array<double, 6> read{};
    ASSERT_EQ(GDALGetGeoTransform(dataset, read.data()), CE_None);
    // The origin has to move from the tile's 500900, 5999400 back to 500000, 6000000. A mix-up of
    // pixel centre and corner would shift it by 15 units, far beyond this tolerance.
    for (std::size_t i = 0; i < read.size(); ++i)
        EXPECT_NEAR(read[i], kTransform[i], 1e-6) << "coefficient " << i;
    ASSERT_GE(GDALGetRasterCount(dataset), 3);
    int wrong = 0;
    for (int plane = 0; plane < 3; ++plane)
    {
        std::vector<unsigned char> pixels(kWidth * kHeight);
        // The buffer has the size of the window read, so GDAL does not resample, and the zero
        // spacings mean tightly packed bytes.
        ASSERT_EQ(GDALRasterIO(GDALGetRasterBand(dataset, plane + 1), GF_Read, 0, 0, kWidth, kHeight,
                               pixels.data(), kWidth, kHeight, GDT_Byte, 0, 0),
                  CE_None);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
            {
                // Must match the pattern painted into the source: pixel (30, 20) of plane 1 is 210
                // + 260 + 50 = 520, which gives 8. A tile put one place off would differ by 210
                // across or 4 down, modulo 256, so swapped tiles are noticed.
                int const expected = (x * 7 + y * 13 + plane * 50) % 256;
                // The counter moves on for mismatches alone, and the first five are reported, so a
                // misplaced tile does not flood the output.
                if (pixels[y * kWidth + x] != expected && wrong++ < 5)
                    ADD_FAILURE() << "plane " << plane << " pixel (" << x << ", " << y << ") is "
                                  << int(pixels[y * kWidth + x]) << ", not " << expected;
            }
    }
    GDALClose(dataset);
}

} // namespace
