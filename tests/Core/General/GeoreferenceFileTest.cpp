/*
 * Exercises the object that ties a georeference to a format and a path: default names, copying,
 * loading, storing, and the checks made before a save. ValidateDataFormat reports problems as bit
 * flags, and GetUserResponse turns such flags and a policy into message boxes and a result; the
 * two are tested separately. Answers are queued in CResponder before a call, and the boxes shown
 * are read from its log afterwards. Real files live in the folder of the test, and GDAL reads some
 * of them back as an independent witness.
 */
#include "Common/Code/GUI/CMessageBox.h"
#include "Common/Code/Photoshop/CDocumentColorInfo.h"
#include "Common/Code/Photoshop/CDocumentGeometry.h"
#include "Common/Code/Photoshop/CPSPreferences.h"
#include "Common/Code/Utilities/CFileUtils.h"
#include "Core/General/CGeoreferenceFile.h"
#include "FormatFileFixture.h"
#include "GeoreferenceSamples.h"
#include "Platform/RezIvur/BGeoReference.h"
#include "Platform/RezIvur/BMathTransform.h"
#include "georeference/BGeoReferenceManager.h"

#include <gdal_priv.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

using Common::CString;
using Common::GUI::CMessageBox;
using Common::Photoshop::CDocumentGeometry;
using ORV::Core::Geo::CFormatFile;
using ORV::Core::Geo::CGeoreferenceFile;
using ORV::Core::Geo::CGeoreferenceInfo;
using ORV::Core::Geo::EFormatWarningsFlags;
using ORV::Core::Geo::EWarningPolicy;

constexpr auto kWorld = Common::Geo::eGeoreferenceFormatWorldFile;
constexpr auto kRSF = Common::Geo::eGeoreferenceFormatRSF;
constexpr auto kGeoTIFF = Common::Geo::eGeoreferenceFormatGeoTIFF;
constexpr auto kTAB = Common::Geo::eGeoreferenceFormatMapInfoTAB;
constexpr auto kERS = Common::Geo::eGeoreferenceFormatERMapperERS;

// The width and height agree with the images made by NewTiff and with the 100 and 50 passed to the
// Save calls below.
CDocumentGeometry const kGeometry(100, 50, 72);

using GeoreferenceSamples::Affine;
using GeoreferenceSamples::FivePoints;

CString Path(std::string const& path)
{
    return CString(QString::fromStdString(path));
}

// Box texts are wrapped for display; compare them with white space folded.
bool Shows(QStringList const& boxes, QString const& text)
{
    // Both sides are folded and a part of the box text is enough, so the expected texts can be
    // short fragments.
    for (QString const& box : boxes)
        if (box.simplified().contains(text.simplified()))
            return true;
    return false;
}

class GeoreferenceFileTest : public FormatFileFixture
{
protected:
    // Makes a real TIFF of 100 by 50 pixels with one byte band and no georeference, for the tests
    // that need an image to exist on disk.
    std::string NewTiff(std::string const& name) const
    {
        std::string const path = folder.File(name);
        // The GTiff driver can be looked up only after registration. Repeated calls are allowed,
        // so each image can do this for itself.
        GDALAllRegister();
        GDALDriver* const driver = GetGDALDriverManager()->GetDriverByName("GTiff");
        GDALDataset* const dataset = driver->Create(path.c_str(), 100, 50, 1, GDT_Byte, nullptr);
        // Closing writes out what GDAL still holds in memory and frees the dataset. The path must
        // not be used as a finished file before that.
        GDALClose(dataset);
        return path;
    }
};

TEST_F(GeoreferenceFileTest, DefaultReferenceNamesAndCreation)
{
    // A GeoTIFF reference lives in the image, so its name is the image path. The other formats
    // exchange the extension for their own.
    EXPECT_EQ(QStringLiteral("/maps/area.tif"),
              CGeoreferenceFile::GetDefaultReferenceName(kGeoTIFF, "/maps/area.tif"));
    EXPECT_EQ(QStringLiteral("/maps/area.ers"),
              CGeoreferenceFile::GetDefaultReferenceName(kERS, "/maps/area.tif"));
    EXPECT_EQ(QStringLiteral("/maps/area.tfw"),
              CGeoreferenceFile::GetDefaultReferenceName(kWorld, "/maps/area.tif"));
    EXPECT_EQ(QStringLiteral("/maps/area.rsf"),
              CGeoreferenceFile::GetDefaultReferenceName(kRSF, "/maps/area.tif"));

    // Create chooses from the document format: a JPEG gets a world file beside it, a TIFF gets its
    // own file as GeoTIFF. The caller owns the returned object.
    std::unique_ptr<CFormatFile> const jpeg(CGeoreferenceFile::Create("JPEG", "/maps/area.jpg"));
    ASSERT_NE(nullptr, dynamic_cast<CGeoreferenceFile*>(jpeg.get()));
    EXPECT_EQ(kWorld, jpeg->GetFormat());
    EXPECT_EQ(QStringLiteral("/maps/area.tfw"), jpeg->GetPath());

    std::unique_ptr<CFormatFile> const tiff(CGeoreferenceFile::Create("TIFF", "/maps/area.tif"));
    ASSERT_NE(nullptr, dynamic_cast<CGeoreferenceFile*>(tiff.get()));
    EXPECT_EQ(kGeoTIFF, tiff->GetFormat());
    EXPECT_EQ(QStringLiteral("/maps/area.tif"), tiff->GetPath());
}

TEST_F(GeoreferenceFileTest, CopiesKeepTheirOwnAnswersAndNewContentsAreNotOnDisk)
{
    CGeoreferenceFile const asked(kWorld, "/maps/area.tfw");
    Common::GUI::CResponder::Get().PushResult(CMessageBox::Yes);
    // Flag 0x2 asks whether point data may be lost. The object is const and still remembers the
    // Yes, so answers are state that changes outside the georeference itself.
    asked.GetUserResponse(static_cast<EFormatWarningsFlags>(0x2), ORV::Core::Geo::eWarningPolicySingle, "",
                          nullptr);
    ASSERT_TRUE(asked.IsPointsLossAccepted());

    CGeoreferenceFile const copy(asked);
    EXPECT_TRUE(copy.IsPointsLossAccepted()) << "the copy constructor copies the answers";
    CGeoreferenceFile assigned(kRSF, "/maps/other.rsf");
    // Assignment takes over format and path but not the answers, whereas the copy constructor
    // takes the answers too. A Yes given for one file is therefore not carried into an existing
    // object.
    assigned = asked;
    EXPECT_FALSE(assigned.IsPointsLossAccepted()) << "assignment leaves the target's answers";
    EXPECT_EQ(kWorld, assigned.GetFormat());
    EXPECT_EQ(QStringLiteral("/maps/area.tfw"), assigned.GetPath());
    EXPECT_TRUE(assigned.IsSynchronized());

    // Assigning a georeference replaces the contents only, and these no longer agree with the file
    // on disk.
    assigned = CGeoreferenceInfo(Affine(2, 0, 1000, 0, -2, 5000));
    EXPECT_FALSE(assigned.IsSynchronized());
    // The flag is set first so that the check below proves the path change cleared it. The new
    // document path is turned into a reference name, so place.jpg gives place.tfw.
    assigned.SetSynchronized(true);
    assigned.OnDocumentPathChange("/new/place.jpg");
    EXPECT_EQ(QStringLiteral("/new/place.tfw"), assigned.GetPath());
    EXPECT_FALSE(assigned.IsSynchronized());
}

TEST_F(GeoreferenceFileTest, LegacyGeoTiffCompatibility)
{
    struct Case
    {
        double b, e;
        bool compatible;
    };
    // Legacy readers need a north-up grid: no rotation term, not even 0.001, and a negative row
    // step. With e = 2 the rows would run northwards, and the answer is no.
    for (Case const c : {Case{0, -2, true}, Case{0, 2, false}, Case{0.001, -2, false}})
    {
        CGeoreferenceFile const file(CGeoreferenceInfo(Affine(2, c.b, 1000, 0, c.e, 5000)), kGeoTIFF,
                                     "/maps/a.tif");
        EXPECT_EQ(c.compatible, file.IsGeoTiffLegacyComaptible()) << c.b << " " << c.e;
    }
    // Without a transform there is nothing to judge, so an empty georeference and one made of
    // points both count as incompatible.
    EXPECT_FALSE(CGeoreferenceFile(kGeoTIFF, "/maps/a.tif").IsGeoTiffLegacyComaptible()) << "no georeference";
    EXPECT_FALSE(CGeoreferenceFile(CGeoreferenceInfo(FivePoints()), kGeoTIFF, "/maps/a.tif")
                     .IsGeoTiffLegacyComaptible());
}

// The six values come back as written, and GDAL reads the file the same way: a turned grid, with
// b and d different, shows a swap of the rotation terms or a corner taken for a pixel centre.
TEST_F(GeoreferenceFileTest, AWorldFileTheLibraryWroteLoadsInStandardMode)
{
    struct WorldCase
    {
        char const* name;
        double a, b, c, d, e, f;
    } const cases[] = {{"north-up", 2, 0, 1000, 0, -2, 5000}, {"turned", 2, 0.5, 1000, 0.25, -1.5, 5000}};
    for (WorldCase const& w : cases)
    {
        std::string const image = folder.File(std::string(w.name) + ".tif");
        std::string const path = folder.File(std::string(w.name) + ".tfw");
        // Saves through the library directly, so that Load is tested on a file which
        // CGeoreferenceFile did not write.
        GeoReferenceManager::BGeoReferenceManager::Save(RezIvur::EReferenceType(4), Path(path).ToBString(),
                                                        Affine(w.a, w.b, w.c, w.d, w.e, w.f), 100, 50,
                                                        RezIvur::BString("area.tif"), 3);
        CGeoreferenceFile file(kWorld, Path(path));
        // Cleared beforehand, so that the later check shows that Load sets it.
        file.SetSynchronized(false);
        // The third argument selects how a failure is reported: false shows a box and returns
        // false, true throws. The fourth asks for the control points only.
        ASSERT_TRUE(file.Load(kGeometry, *parent, false, false)) << w.name;
        EXPECT_EQ(Common::Geo::eGeoreferenceMaintenanceModeTransform, file.GetMaintenanceMode()) << w.name;
        EXPECT_TRUE(file.IsSynchronized()) << w.name;
        EXPECT_TRUE(BoxesShown(TakeLog()).isEmpty()) << w.name;
        double a, b, c, d, e, f;
        file.GetMathTransform().GetAffineParameters(a, b, c, d, e, f);
        EXPECT_NEAR(w.a, a, 1e-12) << w.name;
        EXPECT_NEAR(w.b, b, 1e-12) << w.name;
        EXPECT_NEAR(w.c, c, 1e-9) << w.name;
        EXPECT_NEAR(w.d, d, 1e-12) << w.name;
        EXPECT_NEAR(w.e, e, 1e-12) << w.name;
        EXPECT_NEAR(w.f, f, 1e-9) << w.name;

        // What another GIS program sees: GDAL's geotransform from the world file beside the image,
        // whose origin is the corner of the upper-left pixel.
        double seen[6] = {};
        // GDAL derives the name of the world file from the image path and the extension, so the
        // image itself need not exist. The file holds the centre of the first pixel and GDAL steps
        // back to its corner. For the turned grid the stored x is 1000 + 0.5 * 2 + 0.5 * 0.5 =
        // 1001.25, and the value seen is 1000 again.
        ASSERT_TRUE(GDALReadWorldFile(image.c_str(), "tfw", seen)) << w.name;
        // GDAL orders the terms as c, a, b, f, d, e, so the indices do not follow the order of the
        // six parameters.
        EXPECT_NEAR(w.c, seen[0], 1e-9) << w.name;
        EXPECT_NEAR(w.a, seen[1], 1e-12) << w.name;
        EXPECT_NEAR(w.b, seen[2], 1e-12) << w.name;
        EXPECT_NEAR(w.f, seen[3], 1e-9) << w.name;
        EXPECT_NEAR(w.d, seen[4], 1e-12) << w.name;
        EXPECT_NEAR(w.e, seen[5], 1e-12) << w.name;
    }
}

TEST_F(GeoreferenceFileTest, TabCornersGiveStandardAndFivePointsGcp)
{
    // Three corner points: a Standard georeference.
    std::vector<RezIvur::BPointPair> const corners = {
        {0L, 0L, 1000.0, 5000.0, 0.0, RezIvur::BString("NW"), true},
        {99L, 0L, 1198.0, 5000.0, 0.0, RezIvur::BString("NE"), true},
        {0L, 49L, 1000.0, 4902.0, 0.0, RezIvur::BString("SW"), true}};
    // The corners lie on an exact grid with steps of 2 and -2: pixel 99 gives 1000 + 99 * 2 =
    // 1198, and row 49 gives 5000 - 49 * 2 = 4902.
    RezIvur::BGeoReference cornerRecord;
    cornerRecord.SetPointPairVector(corners, RezIvur::EMathTransformType(0), 100, 50);
    struct Case
    {
        char const* name;
        RezIvur::BGeoReference record;
        Common::Geo::EGeoreferenceMaintenanceMode mode;
    };
    // Both records go through the same TAB format, so the mode after loading has to come from the
    // points found in the file.
    std::vector<Case> const cases = {
        {"corners.tab", cornerRecord, Common::Geo::eGeoreferenceMaintenanceModeTransform},
        {"points.tab", FivePoints(), Common::Geo::eGeoreferenceMaintenanceModePoints}};
    for (Case const& c : cases)
    {
        std::string const path = folder.File(c.name);
        GeoReferenceManager::BGeoReferenceManager::Save(RezIvur::EReferenceType(2), Path(path).ToBString(),
                                                        c.record, 100, 50, RezIvur::BString("area.tif"), 3);
        CGeoreferenceFile file(kTAB, Path(path));
        // Failures throw here, so a broken file ends the test with its own message instead of a
        // box.
        ASSERT_TRUE(file.Load(kGeometry, *parent, true, false)) << c.name;
        EXPECT_EQ(c.mode, file.GetMaintenanceMode()) << c.name;

        // Points only: the points as they are, no mode set and no transform asked for.
        CGeoreferenceFile pointsOnly(kTAB, Path(path));
        ASSERT_TRUE(pointsOnly.Load(kGeometry, *parent, true, true));
        // Even the three corners, which otherwise turn into a transform, are kept as three points.
        EXPECT_EQ(static_cast<int>(c.record.GetPointPairVector().size()), pointsOnly.GetControlPointsCount());
    }
}

TEST_F(GeoreferenceFileTest, AFileWithoutATransformFailsAsAsked)
{
    CGeoreferenceFile file(kWorld, Path(folder.File("missing.tfw")));
    // In this mode the caller gets false after exactly one box. The same load with the third
    // argument true leaves the reporting to the caller by throwing.
    EXPECT_FALSE(file.Load(kGeometry, *parent, false, false));
    QStringList const boxes = BoxesShown(TakeLog());
    ASSERT_EQ(1, boxes.size());
    EXPECT_TRUE(boxes.front().contains(QStringLiteral("Failed to load reference file")))
        << boxes.front().toStdString();
    EXPECT_THROW(file.Load(kGeometry, *parent, true, false), std::exception);
}

TEST_F(GeoreferenceFileTest, AGeoTiffStoreKeepsTheImagesTimesAndGdalReadsTheTransform)
{
    std::string const tiff = NewTiff("area.tif");
    // All four numbers differ, so swapped times or lost microseconds would show.
    SFileTimeData const before{1600000000, 123456, 1600000100, 654321};
    ASSERT_TRUE(Common::Utilities::CFileUtils::SetTimeInfo(Path(tiff), before));

    // A fractional origin and step make rounding visible. The image must exist already, because
    // the transform is written into it.
    CGeoreferenceFile const file(CGeoreferenceInfo(Affine(2.5, 0, 1000.25, 0, -2.5, 5000.75)), kGeoTIFF,
                                 Path(tiff));
    file.SetSynchronized(false);
    ASSERT_TRUE(file.Store(Path(tiff), kGeometry, Common::Photoshop::CDocumentColorInfo(), *parent, true));
    EXPECT_TRUE(file.IsSynchronized());

    SFileTimeData after;
    // Read before GDAL opens the file, since reading its contents can change the access time.
    ASSERT_TRUE(Common::Utilities::CFileUtils::GetTimeInfo(Path(tiff), after));
    EXPECT_EQ(before.accessSeconds, after.accessSeconds);
    EXPECT_EQ(before.accessMicroseconds, after.accessMicroseconds);
    EXPECT_EQ(before.modificationSeconds, after.modificationSeconds);
    EXPECT_EQ(before.modificationMicroseconds, after.modificationMicroseconds);

    GDALDataset* const dataset = static_cast<GDALDataset*>(GDALOpen(tiff.c_str(), GA_ReadOnly));
    ASSERT_NE(nullptr, dataset);
    double gt[6];
    ASSERT_EQ(CE_None, dataset->GetGeoTransform(gt));
    GDALClose(dataset);
    // The pixel-corner transform: (column, row) to world, compared at the image's corners.
    for (double const column : {0.0, 100.0})
        for (double const row : {0.0, 50.0})
        {
            // For the far corner, column 100 and row 50, this gives x = 1000.25 + 250 = 1250.25
            // and y = 5000.75 - 125 = 4875.75.
            double const x = 1000.25 + 2.5 * column;
            double const y = 5000.75 - 2.5 * row;
            double const gx = gt[0] + gt[1] * column + gt[2] * row;
            double const gy = gt[3] + gt[4] * column + gt[5] * row;
            // Dividing by the pixel size expresses the error in pixels, so the tolerance is a
            // billionth of a pixel.
            EXPECT_NEAR(0.0, (gx - x) / 2.5, 1e-9) << column << "," << row;
            EXPECT_NEAR(0.0, (gy - y) / 2.5, 1e-9) << column << "," << row;
        }
}

TEST_F(GeoreferenceFileTest, ValidateDataFormatForTheDocumentsOwnTiff)
{
    CString const tiff = Path(folder.File("area.tif"));
    // Holds just the path, and the disk is looked at on each call. The same object can thus report
    // 0x80 now and 0 once the image has been created.
    CGeoreferenceFile const file(CGeoreferenceInfo(Affine(2, 0, 1000, 0, -2, 5000)), kGeoTIFF, tiff);
    EXPECT_EQ(0x80, file.ValidateDataFormat("TIFF", tiff)) << "no image to write into yet";
    NewTiff("area.tif");
    EXPECT_EQ(0, file.ValidateDataFormat("TIFF", tiff));
    EXPECT_EQ(0x100, file.ValidateDataFormat("TIFF", Path(folder.File("other.tif"))));
    // Flags are combined: 0x1 because the document is not a TIFF and 0x100 because the target is
    // not the document's own file.
    EXPECT_EQ(0x1 | 0x100, file.ValidateDataFormat("JPEG", Path(folder.File("area.jpg"))))
        << "a GeoTIFF target that is another document's image";

    // A rotated georeference can still go into the TIFF, but it raises the flag for legacy
    // readers, in line with IsGeoTiffLegacyComaptible.
    CGeoreferenceFile const rotated(CGeoreferenceInfo(Affine(2, 0.5, 1000, 0.5, -2, 5000)), kGeoTIFF, tiff);
    EXPECT_EQ(0x10, rotated.ValidateDataFormat("TIFF", tiff));
}

TEST_F(GeoreferenceFileTest, ValidateDataFormatForSideCarFiles)
{
    // These two files exist so that saving to their names would overwrite something. The names
    // beginning with "new" are never created.
    Write("area.tfw", "2\n0\n0\n-2\n1000\n5000\n");
    Write("area.txt", "2\n0\n0\n-2\n1000\n5000\n");
    CString const image = Path(folder.File("area.tif"));
    CGeoreferenceInfo const standard(Affine(2, 0, 1000, 0, -2, 5000));
    CGeoreferenceInfo const gcp(FivePoints());
    CGeoreferenceInfo const rotated(Affine(2, 0.5, 1000, 0.5, -2, 5000));
    struct Case
    {
        // A reference, so the georeferences declared above must outlive the table.
        CGeoreferenceInfo const& info;
        Common::Geo::EGeoreferenceFormat format;
        char const* name;
        int flags;
    };
    // The existing area.txt raises only 0x40, the mismatch of name and format, and not 0x20 as
    // well. Points are a problem for a world file but not for RSF, and rotation is one for ERS but
    // not for a world file.
    Case const cases[] = {
        {standard, kWorld, "area.tfw", 0x20},
        {standard, kWorld, "area.txt", 0x40},
        {standard, kWorld, "new.tfw", 0},
        {gcp, kWorld, "new.tfw", 0x2},
        {gcp, kRSF, "new.rsf", 0},
        {rotated, kERS, "new.ers", 0x200},
        {rotated, kWorld, "new.tfw", 0},
        {standard, kERS, "new.ers", 0},
    };
    for (Case const& c : cases)
    {
        CGeoreferenceFile const file(c.info, c.format, Path(folder.File(c.name)));
        EXPECT_EQ(c.flags, file.ValidateDataFormat("TIFF", image)) << c.name << " " << c.format;
    }
}

// Each row sends flags and a policy through GetUserResponse and checks the result, the flag
// reported back, and the exact sequence of boxes.
TEST_F(GeoreferenceFileTest, UserResponsesByFlagsPolicyAndAnswer)
{
    QString const clippedName = QString(70, QChar('a'));
    struct Case
    {
        char const* name;
        Common::Geo::EGeoreferenceFormat format;
        int flags;
        int policy;
        std::vector<int> answers; // button codes, in box order; none: the boxes' defaults
        // 0 means that saving can go on. Refusing an overwrite gives 1, while refusing the loss of
        // points gives 2.
        int result;
        // The flag written through the last argument, for example 0x20 for a refused overwrite. It
        // is 0 when each question was answered with Yes.
        int decisive;
        std::vector<QString> shown; // texts of the boxes, in order
    };
    QString const file = QStringLiteral("File area.tfw:\n");
    // The policy changes both text and result. For flag 0x1, policy 0 shows an error and gives 2,
    // policy 1 shows a note and gives 1, and policy 3 gives 1 without a box. Policy 3 still asks
    // about a mismatch or an overwrite. With 0x22 two boxes follow each other: the note on points,
    // then the overwrite question.
    std::vector<Case> const cases = {
        {"points question, No",
         kWorld,
         0x2,
         0,
         {CMessageBox::No},
         2,
         0x2,
         {file + "The selected reference format does not support the storage of point data."}},
        {"ERS rotated, policy 0",
         kERS,
         0x200,
         0,
         {},
         2,
         0x200,
         {file +
          "Cannot store referencing in format ER Mapper ERS Files as it does not support image rotation. "
          "Please specify a different reference format."}},
        {"ERS rotated, policy 1",
         kERS,
         0x200,
         1,
         {},
         1,
         0,
         {file +
          "Cannot store referencing in format ER Mapper ERS Files as it does not support image rotation."}},
        {"GeoTIFF for a non-TIFF, policy 3", kGeoTIFF, 0x1, 3, {}, 1, 0x1, {}},
        {"GeoTIFF for a non-TIFF, policy 0",
         kGeoTIFF,
         0x1,
         0,
         {},
         2,
         0x1,
         {file + "The saved document is not in TIFF format."}},
        {"GeoTIFF for a non-TIFF, policy 1",
         kGeoTIFF,
         0x1,
         1,
         {},
         1,
         0x1,
         {"Referencing was not exported to GeoTIFF format since the current document is not a TIFF file."}},
        {"no image, policy 2",
         kGeoTIFF,
         0x80,
         2,
         {},
         1,
         0x80,
         {"Referencing was not exported to GeoTIFF as the target file does not exist"}},
        {"mismatch, Return gives No",
         kWorld,
         0x40,
         0,
         {},
         1,
         0x40,
         {file + "The specified file name doesn't seem to match the selected format."}},
        {"mismatch, Yes", kWorld, 0x40, 3, {CMessageBox::Yes}, 0, 0, {"doesn't seem to match"}},
        {"overwrite, Yes",
         kWorld,
         0x20,
         0,
         {CMessageBox::Yes},
         0,
         0,
         {file + "The specified file already exists, do you want to replace it?"}},
        {"overwrite, No", kWorld, 0x20, 3, {CMessageBox::No}, 1, 0x20, {"already exists"}},
        {"internal mismatch, No",
         kGeoTIFF,
         0x100,
         0,
         {CMessageBox::No},
         1,
         0x100,
         {"does not match the current image file"}},
        {"legacy GeoTIFF, No", kGeoTIFF, 0x10, 0, {CMessageBox::No}, 2, 0x10, {"legacy GeoTIFF readers"}},
        {"legacy GeoTIFF, policy 1",
         kGeoTIFF,
         0x10,
         1,
         {},
         0,
         0,
         {file + "The saved image may not be correctly"}},
        {"ERS coordinate system, policy 0",
         kERS,
         0x8,
         0,
         {},
         0,
         0,
         {"cannot be mapped to any standard ERMapper"}},
        {"points, policy 1, then overwrite",
         kWorld,
         0x22,
         1,
         {CMessageBox::Ok, CMessageBox::Yes},
         0,
         0,
         {"Note that some reference formats", "already exists"}},
        {"nothing", kWorld, 0, 0, {}, 0, 0, {}},
        {"nothing, policy 3", kWorld, 0, 3, {}, 0, 0, {}},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new target for each case, because a remembered Yes would suppress the box in a later
        // one.
        CGeoreferenceFile const target(c.format, "/maps/area.tfw");
        // Answers are used up in the order of the boxes, so they have to be queued before the
        // call.
        for (int const answer : c.answers)
            Common::GUI::CResponder::Get().PushResult(answer);
        // Starts with a value that no case expects, so a call that leaves it untouched fails even
        // where 0 is expected.
        EFormatWarningsFlags decisive = static_cast<EFormatWarningsFlags>(0x4);
        EXPECT_EQ(c.result,
                  target.GetUserResponse(static_cast<EFormatWarningsFlags>(c.flags),
                                         static_cast<EWarningPolicy>(c.policy), "area.tfw", &decisive));
        EXPECT_EQ(c.decisive, decisive);
        // Taking the log also empties it, so the next case sees only its own boxes.
        QStringList const boxes = BoxesShown(TakeLog());
        // Stops the test on a different count, because the loop below indexes the boxes by the
        // number of expected texts.
        ASSERT_EQ(c.shown.size(), static_cast<std::size_t>(boxes.size())) << boxes.join('\n').toStdString();
        for (std::size_t i = 0; i < c.shown.size(); ++i)
            EXPECT_TRUE(Shows({boxes[static_cast<int>(i)]}, c.shown[i]))
                << boxes[static_cast<int>(i)].toStdString();
        // Removes answers that were queued but not used, which would otherwise reach the boxes of
        // the next case.
        Common::GUI::CResponder::Get().ClearScript();
    }
}

TEST_F(GeoreferenceFileTest, AYesIsRememberedAndLongNamesAreClipped)
{
    CGeoreferenceFile const target(kWorld, "/maps/area.tfw");
    Common::GUI::CResponder::Get().PushResult(CMessageBox::Yes);
    EXPECT_EQ(0, target.GetUserResponse(static_cast<EFormatWarningsFlags>(0x2),
                                        ORV::Core::Geo::eWarningPolicySingle, "area.tfw", nullptr));
    EXPECT_TRUE(target.IsPointsLossAccepted());
    // Drops the box of the first question, so that the check below sees only what the second call
    // shows.
    TakeLog();
    // No answer is queued this time: the result 0 has to come from the remembered Yes.
    EXPECT_EQ(0, target.GetUserResponse(static_cast<EFormatWarningsFlags>(0x2),
                                        ORV::Core::Geo::eWarningPolicySingle, "area.tfw", nullptr));
    EXPECT_TRUE(BoxesShown(TakeLog()).isEmpty()) << "the answer is remembered";

    // 70 characters, with the change of letter after 40, so the place of the cut can be seen. The
    // first 30 and the last 30 are kept around three dots, 63 characters in all.
    QString const longName = QString(40, 'a') + QString(30, 'b');
    // Uses another flag than before, since the points question would no longer show a box on this
    // object. The name in the box is the one passed here, not that of the target's path.
    target.GetUserResponse(static_cast<EFormatWarningsFlags>(0x1), ORV::Core::Geo::eWarningPolicySingle,
                           longName, nullptr);
    QStringList const boxes = BoxesShown(TakeLog());
    ASSERT_EQ(1, boxes.size());
    QString const clipped = QString(30, 'a') + "..." + QString(30, 'b');
    EXPECT_TRUE(boxes.front().simplified().contains("File " + clipped + ":")) << boxes.front().toStdString();
}

} // namespace
