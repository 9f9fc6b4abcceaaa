// The tiling run with the document list writing each tile's reference file: a georeferenced
// source (EPSG:32633) of the product's document list, tiled inside the editor once for each
// reference format, every file read back by GDAL or by the reference-file library.

#include "Plugins/Tiling/CTiledDocumentListLookup.h"
#include "Plugins/Tiling/CTiling.h"
#include "Plugins/Tiling/CTilingDialog.h"
#include "Plugins/Tiling/CTilingDialogData.h"

#include "TilingSource.h"
#include "tests/Common/Code/GUI/GuiTestSupport.h"

#include "Common/Code/Events/CEventDispatcher.h"
#include "Common/Code/GUI/CMessageBox.h"
#include "Common/Code/GUI/CResponder.h"
#include "Common/Code/General/CException.h"
#include "Common/Code/Photoshop/CPSSuites.h"
#include "Core/General/CDocumentList.h"
#include "Core/General/CFormatsDB.h"
#include "Core/General/CGeoreferenceFile.h"
#include "Host/Documents/CDocumentEvents.h"
#include "Host/Documents/CHostDocuments.h"
#include "Host/Documents/CImageFiles.h"
#include "Host/Editor/CHostEditor.h"
#include "Platform/Photoshop/PICodes.h"
#include "Platform/RezIvur/BGeoReference.h"
#include "georeference/BRefERS.h"
#include "georeference/BRefRSF.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <cpl_conv.h>
#include <gdal.h>
#include <gtest/gtest.h>
#include <ogr_srs_api.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

namespace
{

// Tiles a small georeferenced TIFF and checks that every tile carries the source's georeference
// with its origin moved to the tile's top-left pixel. MakeSource must come first, since it gives
// the document list a current, georeferenced document; AnswerDialog then queues the dialog's
// answer, which CTiling::DoTiling uses up when it shows the dialog. The tiles are read back with
// ReadWithGdal or LibraryTransform and compared with kSourceTransform moved by the rectangles of
// kTiles. ExpectSourceAsItWas compares the source with the content, History length and file bytes
// a test took before the run.
testing::Environment* const g_environment =
    testing::AddGlobalTestEnvironment(new GuiTest::ApplicationEnvironment);

using Common::GUI::CResponder;
using Common::Geo::EGeoreferenceFormat;
using ORV::Core::CDocument;
using ORV::Core::CDocumentList;
using ORV::Tile::CTiling;
using ORV::Tile::CTilingDialog;
using ORV::Tile::CTilingDialogData;

using Transform = std::array<double, 6>;

// The rectangles in kTiles are worked out by hand from this size, so a change to either dimension
// needs new rectangles there.
constexpr int kWidth = 60;
constexpr int kHeight = 40;
// GDAL's transform of the source: 30 m pixels from (500000, 6000000).
Transform const kSourceTransform = {500000.0, 30.0, 0.0, 6000000.0, 0.0, -30.0};

// Tiles 30 x 20 of the 60 x 40 source, widened by 10 pixels inward: top, left, bottom, right.
VRect const kTiles[] = {{0, 0, 29, 39}, {0, 20, 29, 59}, {10, 0, 39, 39}, {10, 20, 39, 59}};

// Moves the origin to the pixel at left, top and leaves the pixel vectors alone. For the last
// tile, left 20 and top 10, x becomes 500000 + 30 * 20 = 500600 and y becomes 6000000 - 30 * 10 =
// 5999700.
Transform Translated(Transform transform, int left, int top)
{
    transform[0] += transform[1] * left + transform[2] * top;
    transform[3] += transform[4] * left + transform[5] * top;
    return transform;
}

// The tolerance is absolute, the same for origins in the millions as for the zero rotation terms.
// EXPECT rather than ASSERT lets one run report every coefficient that is off.
void ExpectTransform(Transform const& read, Transform const& expected)
{
    for (std::size_t i = 0; i < read.size(); ++i)
        EXPECT_NEAR(read[i], expected[i], 1e-6) << "coefficient " << i;
}

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string Bytes(QString const& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// The library's affine transform of a reference file, as GDAL's corner-based transform.
Transform LibraryTransform(RezIvur::BGeoReference const& ref)
{
    // Zeros are what a reference without an affine transform returns, so the caller's comparison
    // still has defined numbers to work on.
    Transform transform{};
    if (!ref.HasMathTransform() || !ref.GetMathTransform()->IsAffine())
    {
        // ASSERT macros return without a value and cannot be used in a function that returns one,
        // hence the recorded failure and the explicit return.
        ADD_FAILURE() << "no affine transform";
        return transform;
    }
    double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
    ref.GetMathTransform()->GetAffineParameters(a, b, c, d, e, f);
    // The library puts the constant terms c and f last in each row, GDAL puts them first. The last
    // tile's a = 30, c = 500600, e = -30, f = 5999700 become {500600, 30, 0, 5999700, 0, -30}.
    return Transform{c, a, b, f, d, e};
}

// Sets up the editor, the document list and the event dispatcher anew for each test, so no
// document or queued answer passes from one test to the next.
class TilingReferenceRunTest : public ::testing::Test
{
protected:
    // State left by an earlier test is dropped before the list is fetched again and registered. A
    // failed ASSERT here skips the test's body, but TearDown still runs.
    void SetUp() override
    {
        Common::Photoshop::CPSSuites::Acquire(engine.BasicSuite());
        ORV::Core::CFormatsDB::Destroy();
        CDocumentList::Destroy();
        CResponder::Get().Reset();
        CTilingDialogData::ResetSchemas();
        CTiling::SetReferenceWriter(nullptr);
        ASSERT_TRUE(folder.isValid());
        destination = folder.path() + QStringLiteral("/D");
        ASSERT_TRUE(QDir().mkpath(destination));
        Common::Events::CEventDispatcher::RegisterEventHandler(CDocumentList::Get(), false);
    }

    // The suites were acquired from this fixture's editor, so they are released here while engine
    // still exists, and only after the list and the formats are gone.
    void TearDown() override
    {
        CResponder::Get().Reset();
        CTilingDialogData::ResetSchemas();
        CDocumentList::Destroy();
        Common::Events::CEventDispatcher::Destroy();
        ORV::Core::CFormatsDB::Destroy();
        Common::Photoshop::CPSSuites::Release();
    }

    // city.v2.tif of distinct pixels, made a GeoTIFF in EPSG:32633 and opened in the document
    // list, which finds its georeference.
    void MakeSource()
    {
        // The name has two dots, yet Tile looks for city_1.tif and so on: the run takes only the
        // part before the first dot as the base of its tile names.
        sourcePath = folder.path() + QStringLiteral("/city.v2.tif");
        sourceID = TilingTest::MakePaintedDocument(engine, kWidth, kHeight, std::string(), sourcePath);

        GDALAllRegister();
        // Opened for update, so the georeference is added to the file the editor has already
        // written and its pixels stay.
        GDALDatasetH const dataset = GDALOpen(sourcePath.toUtf8().constData(), GA_Update);
        ASSERT_NE(dataset, nullptr);
        // A copy, because GDAL takes a pointer to non-const doubles.
        Transform transform = kSourceTransform;
        GDALSetGeoTransform(dataset, transform.data());
        OGRSpatialReferenceH const utm = OSRNewSpatialReference(nullptr);
        OSRImportFromEPSG(utm, 32633);
        char* wkt = nullptr;
        OSRExportToWkt(utm, &wkt);
        GDALSetProjection(dataset, wkt);
        // The dataset keeps its own copy of the projection, so the exported text can be freed at
        // once, with GDAL's own deallocator.
        CPLFree(wkt);
        OSRDestroySpatialReference(utm);
        // Closing writes the changes to disk. It has to happen before LocateGeoreferencing below,
        // which finds the georeference from the file.
        GDALClose(dataset);

        CDocumentList& list = *CDocumentList::Get();
        CDocument* const product = list.AddDocument(sourceID);
        list.SetCurrentDocument(product);
        ASSERT_TRUE(product->LocateGeoreferencing());
        ASSERT_TRUE(product->IsGeoreferenced());
    }

    // 2 x 2 tiles with 10-pixel margins in D, with the reference format's entry of the list.
    void AnswerDialog(EGeoreferenceFormat format)
    {
        // Copied by value into the action, which runs later, inside DoTiling.
        QString const folderPath = destination;
        QString const entry = ORV::Core::CFormatsDB::Get()->GetFormatByID(format)->GetName();
        CResponder::Get().PushAction(
            [=, this](QDialog& shown)
            {
                // The cast is unchecked, so the tiling dialog must be the dialog that takes this
                // action.
                auto& dialog = static_cast<CTilingDialog&>(shown);
                // The document's georeference offers ground units and the reference formats.
                offeredGroundUnits = dialog.m_tilesUnits->count() == 2;
                // What the dialog offers is kept in flags, and the test checks them after the run.
                // A missing entry would give index -1 from findText, which this flag records as
                // false.
                offeredFormat = dialog.m_referenceFileFormats->isEnabled() &&
                                dialog.m_referenceFileFormats->findText(entry) >= 0;
                dialog.m_horTilesNumber->setText(QStringLiteral("2"));
                dialog.m_vertTilesNumber->setText(QStringLiteral("2"));
                dialog.m_horMargins->setText(QStringLiteral("10"));
                dialog.m_vertMargins->setText(QStringLiteral("10"));
                dialog.m_referenceFileFormats->setCurrentIndex(dialog.m_referenceFileFormats->findText(entry));
                dialog.m_destinationPath->setText(folderPath);
                // The click accepts the dialog, so every field has to be filled in before it.
                dialog.m_OK->click();
            });
    }

    // Numbers start at 1, while kTiles is indexed from 0. The extension brings its own dot:
    // Tile(2, ".tfw") is city_2.tfw in the destination.
    QString Tile(int number, char const* extension = ".tif") const
    {
        return destination + QStringLiteral("/city_%1").arg(number) + QLatin1String(extension);
    }

    // The source as the run must leave it: current in the editor and in the list, with its
    // pixels, History, georeference and reference file.
    void ExpectSourceAsItWas(std::shared_ptr<Host::CDocumentContent const> const& content, std::size_t states,
                             std::string const& file)
    {
        // These checks are fatal because the lines after them dereference the pointers.
        ASSERT_NE(engine.Documents().Active(), nullptr);
        EXPECT_EQ(engine.Documents().Active()->id, sourceID);
        Host::CHostDocument& source = *engine.Documents().Find(sourceID);
        EXPECT_TRUE(*source.content == *content);
        EXPECT_EQ(source.history.States().size(), states);
        CDocument* const product = CDocumentList::Get()->FindDocument(sourceID);
        ASSERT_NE(product, nullptr);
        EXPECT_EQ(CDocumentList::Get()->GetCurrentDocument(), product);
        ASSERT_TRUE(product->IsGeoreferenced());
        EXPECT_EQ(product->GetGeoreference()->GetFormat(), Common::Geo::eGeoreferenceFormatGeoTIFF);
        EXPECT_EQ(product->GetGeoreference()->GetPath(), Common::CString(sourcePath));
        double x = 0.0;
        double y = 0.0;
        // The size is a length and positive on both axes, although the transform's y step is -30.
        product->GetPixelSize(x, y);
        EXPECT_NEAR(x, 30.0, 1e-9);
        EXPECT_NEAR(y, 30.0, 1e-9);
        EXPECT_EQ(Bytes(sourcePath), file) << "the source's file is untouched";
    }

    Host::CHostEditor engine;
    // The temporary folder goes with the fixture, and with it the source and all tiles.
    QTemporaryDir folder;
    QString destination;
    QString sourcePath;
    int32_t sourceID = 0;
    // Both flags are set by the queued dialog action and stay false if the dialog never appears.
    bool offeredGroundUnits = false;
    bool offeredFormat = false;
};

// GDAL's transform and coordinate system of a TIFF, from the TIFF itself or its side file.
bool ReadWithGdal(QString const& path, Transform& transform, std::string& wkt)
{
    GDALAllRegister();
    GDALDatasetH const dataset = GDALOpen(path.toUtf8().constData(), GA_ReadOnly);
    if (dataset == nullptr)
        return false;
    // The transform alone decides the result. A world file has no coordinate system, so an empty
    // wkt is a normal outcome and not a failed read.
    bool const read = GDALGetGeoTransform(dataset, transform.data()) == CE_None;
    char const* projection = GDALGetProjectionRef(dataset);
    // The text belongs to the dataset and has to be copied before GDALClose.
    wkt = projection != nullptr ? projection : "";
    GDALClose(dataset);
    return read;
}

// Compares the coordinate systems and not their texts, since the same system can be written as WKT
// in different ways. Text that cannot be parsed gives false.
bool IsUtm33North(std::string const& wkt)
{
    OGRSpatialReferenceH const read = OSRNewSpatialReference(nullptr);
    OGRSpatialReferenceH const utm = OSRNewSpatialReference(nullptr);
    OSRImportFromEPSG(utm, 32633);
    // OSRImportFromWkt moves the pointer it is given past what it has read, so it gets a separate
    // one.
    char* text = const_cast<char*>(wkt.c_str());
    bool const same = OSRImportFromWkt(read, &text) == OGRERR_NONE && OSRIsSame(read, utm) != 0;
    OSRDestroySpatialReference(read);
    OSRDestroySpatialReference(utm);
    return same;
}

// Runs the same 2 x 2 tiling once per format on one source, so each round also depends on the
// previous one having left the source intact.
TEST_F(TilingReferenceRunTest, EveryReferenceFormatCarriesTheSourcesGeoreferenceMovedToTheTile)
{
    struct FormatCase
    {
        EGeoreferenceFormat format;
        char const* sideFile; // null: the TIFF holds the georeference
        // False sends the check to the library's own reader of the side file, so such a case must
        // name a side file.
        bool readByGdal;
    };
    FormatCase const cases[] = {
        {Common::Geo::eGeoreferenceFormatWorldFile, ".tfw", true},
        {Common::Geo::eGeoreferenceFormatMapInfoTAB, ".tab", true},
        {Common::Geo::eGeoreferenceFormatGeoTIFF, nullptr, true},
        {Common::Geo::eGeoreferenceFormatRSF, ".rsf", false},
        {Common::Geo::eGeoreferenceFormatERMapperERS, ".ers", false},
    };
    MakeSource();
    // Taken after MakeSource, so the georeferenced state is the one every round is compared with.
    auto const content = engine.Documents().Find(sourceID)->content;
    std::size_t const states = engine.Documents().Find(sourceID)->history.States().size();
    std::string const file = Bytes(sourcePath);
    for (FormatCase const& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.format));
        // Without an empty folder the tiles of the previous format would raise the replace
        // question, for which no answer is queued, and an old side file could pass for a new one.
        QDir(destination).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(destination));
        AnswerDialog(c.format);
        ASSERT_EQ(CTiling::DoTiling(sourceID), 0);
        EXPECT_TRUE(offeredGroundUnits);
        EXPECT_TRUE(offeredFormat);

        for (int at = 0; at < 4; ++at)
        {
            SCOPED_TRACE(at);
            VRect const& rect = kTiles[at];
            Transform const expected = Translated(kSourceTransform, rect.left, rect.top);
            ASSERT_TRUE(QFileInfo::exists(Tile(at + 1)));
            if (c.sideFile != nullptr)
            {
                EXPECT_TRUE(QFileInfo::exists(Tile(at + 1, c.sideFile)));
            }
            if (c.readByGdal)
            {
                Transform read{};
                std::string wkt;
                // Only the TIFF's path is given; GDAL finds the world file or the TAB file beside
                // it by name.
                ASSERT_TRUE(ReadWithGdal(Tile(at + 1), read, wkt));
                ExpectTransform(read, expected);
                // Asked only of the GeoTIFF case; a world file holds six numbers and no coordinate
                // system.
                if (c.format == Common::Geo::eGeoreferenceFormatGeoTIFF)
                {
                    EXPECT_TRUE(IsUtm33North(wkt)) << wkt;
                }
                continue;
            }
            RezIvur::BGeoReference ref;
            RezIvur::BString const path(Tile(at + 1, c.sideFile).toStdWString());
            // The RSF reader is also given the tile's size. Edges are inclusive, so the first tile
            // is 39 - 0 + 1 = 40 wide and 29 - 0 + 1 = 30 high.
            bool const read = c.format == Common::Geo::eGeoreferenceFormatRSF
                                  ? GeoReferenceManager::BRefRSF::Read(path, ref, RezIvur::kAffineTransform,
                                                                       rect.right - rect.left + 1,
                                                                       rect.bottom - rect.top + 1)
                                  : GeoReferenceManager::BRefERS::Read(path, ref);
            ASSERT_TRUE(read);
            ExpectTransform(LibraryTransform(ref), expected);
        }
        ExpectSourceAsItWas(content, states, file);
    }
}

// The dialog data's view of the list's documents: a georeferenced one gives its georeference,
// pixel size and reference format; a plain or unknown one none of them.
TEST_F(TilingReferenceRunTest, TheDocumentListLookupGivesTheDocumentsGeoreference)
{
    MakeSource();
    ORV::Tile::CTiledDocumentListLookup const lookup;
    EXPECT_TRUE(lookup.IsDocumentOpen(sourceID));
    EXPECT_EQ(lookup.GetFilePath(sourceID), Common::CString(sourcePath));
    ORV::Core::Geo::CGeoreferenceInfo const* georeference = lookup.FindGeoreference(sourceID);
    ASSERT_NE(georeference, nullptr);
    EXPECT_TRUE(georeference->HasCoordinateSystem());
    double x = 0.0;
    double y = 0.0;
    ASSERT_TRUE(lookup.GetPixelSize(sourceID, x, y));
    EXPECT_NEAR(x, 30.0, 1e-9);
    EXPECT_NEAR(y, 30.0, 1e-9);
    EXPECT_EQ(lookup.GetReferenceFileFormat(sourceID), Common::Geo::eGeoreferenceFormatGeoTIFF);
    // The dialog data gets only the ID and the size, so the georeference it reports has to come
    // from the document list.
    CTilingDialogData const data(sourceID, kWidth, kHeight);
    EXPECT_TRUE(data.IsGeoreferenced());
    EXPECT_TRUE(data.HasGroundUnits());

    int32_t const plain = TilingTest::MakePaintedDocument(engine, 10, 10);
    CDocumentList::Get()->AddDocument(plain);
    // The second ID belongs to no document. Both must give the same empty answers; only
    // IsDocumentOpen, checked after the loop, tells them apart.
    for (int32_t id : {plain, plain + 1000})
    {
        SCOPED_TRACE(id);
        EXPECT_EQ(lookup.FindGeoreference(id), nullptr);
        EXPECT_FALSE(lookup.GetPixelSize(id, x, y));
        EXPECT_EQ(lookup.GetReferenceFileFormat(id), Common::Geo::eGeoreferenceFormatNone);
    }
    EXPECT_TRUE(lookup.IsDocumentOpen(plain));
    EXPECT_FALSE(lookup.IsDocumentOpen(plain + 1000));
}

// A tile's world file that cannot be written (a folder stands at its name): the user is told, turns
// down another format, and the run goes on; the other tiles get theirs and the source ends as it was.
TEST_F(TilingReferenceRunTest, AReferenceFileThatCannotBeWrittenLeavesTheSourceAsItWas)
{
    MakeSource();
    auto const content = engine.Documents().Find(sourceID)->content;
    std::size_t const states = engine.Documents().Find(sourceID)->history.States().size();
    std::string const file = Bytes(sourcePath);
    // A folder at the name of tile 2's world file makes that one write fail and leaves the other
    // tiles' names free.
    ASSERT_TRUE(QDir().mkpath(Tile(2, ".tfw")));
    AnswerDialog(Common::Geo::eGeoreferenceFormatWorldFile);
    // YesAll is for the replace question, which the folder's name raises. The remaining answers
    // acknowledge the failed write and decline to store the reference another way.
    CResponder::Get().PushResult(Common::GUI::CMessageBox::YesAll);
    CResponder::Get().PushResult(Common::GUI::CMessageBox::Ok);
    CResponder::Get().PushFileName(QString());
    CResponder::Get().PushResult(Common::GUI::CMessageBox::No);
    // Empties the log, so that the text taken after the run holds only the run's own messages.
    CResponder::Get().TakeLog();
    EXPECT_EQ(CTiling::DoTiling(sourceID), 0);
    QString const shown = CResponder::Get().TakeLog().join(QLatin1Char(' ')).simplified();
    EXPECT_TRUE(shown.contains(QStringLiteral("Failed to store reference file"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Georeferencing information has not been saved.")))
        << shown.toStdString();

    // Index 1 is left out: it is tile 2, the one without a world file.
    for (int at : {0, 2, 3})
    {
        SCOPED_TRACE(at);
        Transform read{};
        std::string wkt;
        ASSERT_TRUE(ReadWithGdal(Tile(at + 1), read, wkt));
        ExpectTransform(read, Translated(kSourceTransform, kTiles[at].left, kTiles[at].top));
    }
    EXPECT_TRUE(QFileInfo::exists(Tile(2)));
    // Yes to all does not remove the folder that stands in the way.
    EXPECT_TRUE(QFileInfo(Tile(2, ".tfw")).isDir());
    ExpectSourceAsItWas(content, states, file);
}

} // namespace
