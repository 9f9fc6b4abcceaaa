/*
 * Runs georeferences through the load and store of reference files and checks three outcomes: the
 * result handed back, the bytes on disk and the message boxes shown. A georeference is built from
 * an affine transform plus a coordinate system taken from the repository, wrapped in a
 * CGeoreferenceFile with a format and path, then stored. Boxes are read from a log that each
 * TakeLog call empties, so every count covers only the calls since the previous one. An answer to
 * a box has to be queued with PushAction before the call that raises it.
 */
#include "Common/Code/GUI/CShowPreferenceStore.h"
#include "Common/Code/Photoshop/CDocumentColorInfo.h"
#include "Common/Code/Photoshop/CDocumentGeometry.h"
#include "Common/Code/Photoshop/CPSPreferences.h"
#include "Core/General/CGeoreferenceFile.h"
#include "FormatFileFixture.h"
#include "Platform/RezIvur/BCoordSys.h"
#include "Platform/RezIvur/BCoordSysRepository.h"
#include "Platform/RezIvur/BGeoReference.h"
#include "Platform/RezIvur/BMathTransform.h"
#include "tests/georeference/support/TextRefPlatformSupport.h"

#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include <QCheckBox>
#include <QDialog>
#include <QFile>

#include <memory>

namespace
{

using Common::CString;
using Common::Photoshop::CDocumentGeometry;
using ORV::Core::Geo::CGeoreferenceFile;
using ORV::Core::Geo::CGeoreferenceInfo;

constexpr auto kRSF = Common::Geo::eGeoreferenceFormatRSF;
constexpr auto kERS = Common::Geo::eGeoreferenceFormatERMapperERS;

// Width, height and resolution of the image in every load and store here. The RSF points and the
// GeoTIFF corners below rely on 100 columns by 50 rows.
CDocumentGeometry const kGeometry(100, 50, 72);

CString Path(std::string const& path)
{
    return CString(QString::fromStdString(path));
}

bool PreferenceSilenced()
{
    // Starts as true because the tests expect false: if the read left the variable untouched, they
    // would fail instead of passing by accident.
    bool value = true;
    Common::Photoshop::CPSPreferences::GetBoolean(
        Common::Photoshop::kPSPrefDontShowReferenceFileMessage, value,
        Common::GUI::CShowPreferenceStore::kDontShowPreferenceGroup());
    return value;
}

// Queued as the answer to the next box. The dialog must contain a check box, since the result of
// findChild is used directly, and the tick has to be set before accept() closes the dialog.
void TickAndClose(QDialog& dialog)
{
    dialog.findChild<QCheckBox*>()->setChecked(true);
    dialog.accept();
}

class CoordinateSystemWarningTest : public FormatFileFixture
{
protected:
    // The data source is loaded here because the tests look up systems by EPSG code. A failed
    // assertion in SetUp keeps the test body from running.
    void SetUp() override
    {
        FormatFileFixture::SetUp();
        ASSERT_TRUE(TextRefTest::LoadDataSource());
    }
};

// One test, because the check box silences the warnings for the rest of the process.
TEST_F(CoordinateSystemWarningTest, SystemsAFormatCannotHoldAreLeftOutWithAWarningUntilSilenced)
{
    // An RSF whose system the platform does not know: transform and points without the system.
    std::string const rsf =
        Write("area.rsf", "4 3\n\"NW\" 0 0 0 1000.0 5000.0 0.0 1\n\"NE\" 0 99 0 1198.0 5000.0 0.0 1\n"
                          "\"SW\" 49 0 0 1000.0 4902.0 0.0 1\nNONE\nNONE\nNONE\nNONE\n0\n"
                          "NOWHERE[\"No such system\"]\n");
    // The three points fix a pixel size of 2: 99 columns span 1198 - 1000 = 198 and 49 rows span
    // 5000 - 4902 = 98. They sit on the first and last pixels of the 100 x 50 image.
    CGeoreferenceFile read(kRSF, Path(rsf));
    ASSERT_TRUE(read.Load(kGeometry, *parent, true, false));
    EXPECT_TRUE(read.IsValid());
    EXPECT_FALSE(read.HasCoordinateSystem());
    QStringList boxes = BoxesShown(TakeLog());
    ASSERT_EQ(1, boxes.size());
    EXPECT_TRUE(boxes.front().contains(QString::fromStdString(rsf) + ":\n")) << boxes.front().toStdString();
    // simplified() folds line breaks and runs of spaces into single spaces, so the match does not
    // depend on how the box wraps its text.
    EXPECT_TRUE(boxes.front().simplified().contains(QStringLiteral("Could not parse WKT string")))
        << "the platform's details";

    // Ticked: silenced until the host quits, and the stored choice does not outlive it.
    Common::GUI::CResponder::Get().PushAction(TickAndClose);
    // This load still shows its box, because the tick is made while that box closes. Only the next
    // load is silent, although the stored preference reads false throughout.
    ASSERT_TRUE(read.Load(kGeometry, *parent, true, false));
    EXPECT_EQ(1, BoxesShown(TakeLog()).size());
    EXPECT_FALSE(PreferenceSilenced());
    ASSERT_TRUE(read.Load(kGeometry, *parent, true, false));
    EXPECT_TRUE(BoxesShown(TakeLog()).isEmpty());

    // ERS with a system that has no ER Mapper code: written without it, with the store warning.
    RezIvur::BSharedPtr<RezIvur::BCoordSys> const swiss(
        RezIvur::BCoordSysRepository::Instance()->GetCoordSys(RezIvur::BIdentifier(L"EPSG", L"2056")));
    ASSERT_TRUE(swiss);
    RezIvur::BGeoReference record;
    // The arguments run a, b, c, d, e, f with x = a * column + b * row + c and y = d * column + e
    // * row + f, so pixel (0, 0) lies at (2600000, 1200000) and y falls by 10 per row.
    std::unique_ptr<RezIvur::BMathTransform> const transform(
        RezIvur::BMathTransform::CreateAffine(10, 0, 2600000, 0, -10, 1200000));
    record.SetMathTransform(*transform);
    record.SetCoordSys(swiss);
    std::string const ers = folder.File("area.ers");
    CGeoreferenceFile const store(CGeoreferenceInfo(record), kERS, Path(ers));
    EXPECT_EQ(0x8, store.ValidateDataFormat("TIFF", Path(folder.File("area.tif"))));
    // The store succeeds despite the warning: the file is written with RAW as its projection. A
    // box appearing here also shows that the tick made on the read warning does not silence the
    // store warning.
    ASSERT_TRUE(store.Store(Path(folder.File("area.tif")), kGeometry, Common::Photoshop::CDocumentColorInfo(),
                            *parent, true));
    QFile written(QString::fromStdString(ers));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("\t\tProjection\t= \"RAW\"\n"));
    boxes = BoxesShown(TakeLog());
    ASSERT_EQ(1, boxes.size());
    EXPECT_TRUE(boxes.front().simplified().contains(
        QString::fromStdString(ers) +
        ": The coordinate system information cannot be stored in the reference file."))
        << boxes.front().toStdString();

    Common::GUI::CResponder::Get().PushAction(TickAndClose);
    ASSERT_TRUE(store.Store(Path(folder.File("area.tif")), kGeometry, Common::Photoshop::CDocumentColorInfo(),
                            *parent, true));
    EXPECT_EQ(1, BoxesShown(TakeLog()).size());
    EXPECT_FALSE(PreferenceSilenced());
    ASSERT_TRUE(store.Store(Path(folder.File("area.tif")), kGeometry, Common::Photoshop::CDocumentColorInfo(),
                            *parent, true));
    EXPECT_TRUE(BoxesShown(TakeLog()).isEmpty());
}

TEST_F(CoordinateSystemWarningTest, AGeoTiffStoreReadsBackInGdalWithTheSameSystem)
{
    std::string const tiff = folder.File("utm.tif");
    GDALAllRegister();
    // The dataset is closed at once so that the TIFF is complete on disk before the store opens it
    // to add the georeference.
    GDALClose(GetGDALDriverManager()->GetDriverByName("GTiff")->Create(tiff.c_str(), 100, 50, 1, GDT_Byte,
                                                                       nullptr));
    RezIvur::BSharedPtr<RezIvur::BCoordSys> const utm(
        RezIvur::BCoordSysRepository::Instance()->GetCoordSys(RezIvur::BIdentifier(L"EPSG", L"32611")));
    ASSERT_TRUE(utm);
    RezIvur::BGeoReference record;
    std::unique_ptr<RezIvur::BMathTransform> const transform(
        RezIvur::BMathTransform::CreateAffine(30, 0, 500000, 0, -30, 4000000));
    record.SetMathTransform(*transform);
    record.SetCoordSys(utm);
    CGeoreferenceFile const store(CGeoreferenceInfo(record), Common::Geo::eGeoreferenceFormatGeoTIFF,
                                  Path(tiff));
    // Zero here, against 0x8 for the ERS case above: GeoTIFF can hold this system, so the store
    // below must show no box.
    EXPECT_EQ(0, store.ValidateDataFormat("TIFF", Path(tiff)));
    ASSERT_TRUE(store.Store(Path(tiff), kGeometry, Common::Photoshop::CDocumentColorInfo(), *parent, true));
    EXPECT_TRUE(BoxesShown(TakeLog()).isEmpty());

    GDALDataset* const dataset = static_cast<GDALDataset*>(GDALOpen(tiff.c_str(), GA_ReadOnly));
    ASSERT_NE(nullptr, dataset);
    // GDAL orders the terms differently from CreateAffine: the x origin comes first, then the two
    // x factors, then the same for y.
    double gt[6];
    ASSERT_EQ(CE_None, dataset->GetGeoTransform(gt));
    // Checks the four outer corners, where an error in any term shows most. Dividing by the pixel
    // size of 30 turns the difference into pixels, so the tolerance is a billionth of a pixel. At
    // column 100, row 50 the expected point is (503000, 3998500).
    for (double const column : {0.0, 100.0})
        for (double const row : {0.0, 50.0})
        {
            EXPECT_NEAR(0.0, (gt[0] + gt[1] * column + gt[2] * row - (500000 + 30 * column)) / 30, 1e-9);
            EXPECT_NEAR(0.0, (gt[3] + gt[4] * column + gt[5] * row - (4000000 - 30 * row)) / 30, 1e-9);
        }
    // The reference belongs to the dataset, so the comparison has to come before GDALClose.
    OGRSpatialReference const* const read = dataset->GetSpatialRef();
    ASSERT_NE(nullptr, read);
    OGRSpatialReference expected;
    ASSERT_EQ(OGRERR_NONE, expected.importFromEPSG(32611));
    EXPECT_TRUE(read->IsSame(&expected));
    GDALClose(dataset);
}

} // namespace

// MapInfo has no clause that reads back as the Swiss oblique Mercator, so the TAB writer writes
// nothing, with or without the system: the store fails and says so, the old file stays.
TEST_F(CoordinateSystemWarningTest, AStoreTheFormatRefusesEvenWithoutTheSystemFailsAndKeepsTheOldFile)
{
    RezIvur::BSharedPtr<RezIvur::BCoordSys> const swiss(
        RezIvur::BCoordSysRepository::Instance()->GetCoordSys(RezIvur::BIdentifier(L"EPSG", L"21781")));
    ASSERT_TRUE(swiss);
    RezIvur::BGeoReference record;
    std::unique_ptr<RezIvur::BMathTransform> const transform(
        RezIvur::BMathTransform::CreateAffine(10, 0, 600000, 0, -10, 200000));
    record.SetMathTransform(*transform);
    record.SetCoordSys(swiss);
    // Known contents are put at the target path first, so that a store which truncated or replaced
    // the file before failing would be noticed at the end.
    std::string const tab = Write("area.tab", "old contents\n");
    CGeoreferenceFile const store(CGeoreferenceInfo(record), Common::Geo::eGeoreferenceFormatMapInfoTAB,
                                  Path(tab));
    CString const image = Path(folder.File("area.tif"));

    // The last argument selects how a failure is reported: with true the exception reaches the
    // caller, with false the store returns false and shows a box. The log is taken after both
    // calls, so the single box also proves that the throwing call adds none of its own.
    EXPECT_THROW(store.Store(image, kGeometry, Common::Photoshop::CDocumentColorInfo(), *parent, true),
                 std::exception);
    EXPECT_FALSE(store.Store(image, kGeometry, Common::Photoshop::CDocumentColorInfo(), *parent, false));
    QStringList const boxes = BoxesShown(TakeLog());
    ASSERT_EQ(1, boxes.size()) << boxes.join('\n').toStdString();
    EXPECT_TRUE(boxes.front().contains("Failed to store reference file")) << boxes.front().toStdString();
    QFile kept(QString::fromStdString(tab));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old contents\n");
}
