#include "tests/Host/Program/HostProgramRun.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QString>

#include <array>
#include <cmath>

// Reference files and the dialogs around them, played as a user plays them: the world map's
// georeference exported as an ER Mapper header, a MapInfo TAB file and an RSF file and each read
// back beside a fresh copy of the map; the chooser of an image with two world files; Specify
// Coordinate System and Transform with the system of another open document, the warnings about an
// unsuitable system and a missing datum shift, Modify Pixel Dimensions; commands refused on a map
// that cannot serve them; control points imported from a text file.

namespace
{

// The log with the History entries' IDs left out: they count every state the editor made on the
// way, which is not what these runs check.
QString WithoutEntryIds(QString const& log)
{
    return QString(log).remove(QRegularExpression(" #\\d+"));
}

// The world file of the samples gives the centre of the first pixel; GDAL's transform starts at
// its corner.
std::array<double, 6> const kWorldMapTransform = {-180.0, 0.17578125, 0.0, 90.0, 0.0, -0.17578125};


// The log with the lines of each box's text joined again: the log wraps a long text onto lines
// indented under its first.
QString Unwrapped(QString const& printed)
{
    return QString(printed).replace("\n           ", " ");
}

QString FileText(QString const& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.readAll());
}

class ReferenceFormatsRun : public HostProgramTest::SampleRun
{
protected:
    void SetUp() override { PlaySample("earth-reference-formats.json"); }
};

struct SFormatCase
{
    char const* format;    // the Preferences' default reference format
    char const* reference; // the file Export Reference File wrote
    char const* image;     // the copy of the map opened with only that file beside it
    char const* geoTiff;   // the copy converted to GeoTIFF
};

SFormatCase const kFormatCases[] = {
    {"ER Mapper", "from-ers.ers", "from-ers.jpg", "from-ers-geo.tif"},
    {"MapInfo", "from-tab.tab", "from-tab.jpg", "from-tab-geo.tif"},
    {"Blue Marble", "from-rsf.rsf", "from-rsf.jpg", "from-rsf-geo.tif"},
};

} // namespace

// Each format chosen in Preferences is the one the export's save dialog starts at; the file it
// writes, found at the next Open, gives the map back its georeference and WGS 84.
TEST_F(ReferenceFormatsRun, EachExportedFileGivesTheMapBackItsGeoreference)
{
    if (!Played())
        return;
    for (SFormatCase const& format : kFormatCases)
    {
        SCOPED_TRACE(format.reference);
        EXPECT_TRUE(printed.contains(QStringLiteral("widget referenceFormatComboBox = \"%1\"\n").arg(format.format)))
            << printed.toStdString();
        EXPECT_TRUE(printed.contains(QStringLiteral("save file \"Save\" -> \"%1\"").arg(output.filePath(format.reference))));
        ASSERT_TRUE(QFile::exists(output.filePath(format.reference)));
        // The palette of the copy names the file it read.
        EXPECT_TRUE(printed.contains(QStringLiteral("item 7: \"%1\" tip \"%2\"")
                                         .arg(format.reference, output.filePath(format.reference))));
        HostProgramTest::SRasterFile geoTiff;
        ASSERT_TRUE(HostProgramTest::ReadRasterFile(output.filePath(format.geoTiff), geoTiff));
        EXPECT_EQ(geoTiff.width, 2048);
        EXPECT_EQ(geoTiff.height, 1024);
        EXPECT_TRUE(HostProgramTest::IsEpsgSystem(geoTiff.wkt, 4326)) << geoTiff.wkt;
        EXPECT_TRUE(HostProgramTest::HasTransform(output.filePath(format.geoTiff), kWorldMapTransform));
    }
    EXPECT_TRUE(printed.contains("save file \"Save\" -> \"" + output.filePath("from-ers.ers") +
                                 "\" | ER Mapper ERS files(*.ers *.ERS)"));
    EXPECT_TRUE(printed.contains("save file \"Save\" -> \"" + output.filePath("from-tab.tab") +
                                 "\" | MapInfo TAB files(*.tab *.TAB)"));
    EXPECT_TRUE(printed.contains("save file \"Save\" -> \"" + output.filePath("from-rsf.rsf") +
                                 "\" | Blue Marble Reference files(*.rsf *.RSF)"));
}

// GDAL reads the ER Mapper header (its data file is the map beside it) and the TAB file beside the
// copy of the map as the map's transform; the files name WGS 84 in their own terms.
TEST_F(ReferenceFormatsRun, GdalReadsTheHeaderAndTheTabFileAsTheMapsTransform)
{
    if (!Played())
        return;
    EXPECT_TRUE(HostProgramTest::HasTransform(output.filePath("from-ers.ers"), kWorldMapTransform));
    EXPECT_TRUE(HostProgramTest::HasTransform(output.filePath("from-tab.jpg"), kWorldMapTransform));

    QString const header = FileText(output.filePath("from-ers.ers"));
    EXPECT_TRUE(header.contains("\tDataFile\t= \"earth.jpg\"\n")) << header.toStdString();
    EXPECT_TRUE(header.contains("\t\tDatum\t\t= \"WGS84\"\n"));
    EXPECT_TRUE(header.contains("\t\tProjection\t= \"GEODETIC\"\n"));
    EXPECT_TRUE(header.contains("\t\tNrOfLines\t= 1024\n"));
    EXPECT_TRUE(header.contains("\t\tNrOfCellsPerLine\t= 2048\n"));

    QString const tab = FileText(output.filePath("from-tab.tab"));
    EXPECT_TRUE(tab.startsWith("!table\n")) << tab.toStdString();
    EXPECT_TRUE(tab.contains("  File \"earth.jpg\"\n  Type \"RASTER\"\n"));
    EXPECT_TRUE(tab.contains("  (179.82421875000, -89.82421875000) (2047, 1023) Label \"SE\",\n"));
    EXPECT_TRUE(tab.contains("CoordSys Earth Projection 1, 104"));

    QString const rsf = FileText(output.filePath("from-rsf.rsf"));
    EXPECT_TRUE(rsf.startsWith("4 4\n\"NW\" 0 0 0 90.000000000000000 -180.000000000000000 0.00000 1\n"))
        << rsf.toStdString();
    EXPECT_TRUE(rsf.contains("NONE\nNONE\nNONE\nNONE\n0\nGEOGCS[\"WGS 84\""));
}

namespace
{

class ReferenceChoiceRun : public HostProgramTest::SampleRun
{
protected:
    void SetUp() override { PlaySample("earth-reference-choice.json"); }
};

} // namespace

// The chooser of an image with two world files beside it takes the one the user picks, and
// Specify Coordinate System lists the other open map as its title and system.
TEST_F(ReferenceChoiceRun, TheChosenWorldFileAndTheOtherMapsSystemAreTaken)
{
    if (!Played())
        return;
    EXPECT_TRUE(printed.contains("dialog \"Reference File Ambiguity\": Multiple reference files found.\n"
                                 "           Please choose a reference file from the list below. | Always use "
                                 "the default reference format if available."))
        << printed.toStdString();
    EXPECT_TRUE(printed.contains("widget referenceFilesCombobox = \"two.jgw\"\n"));
    EXPECT_TRUE(printed.contains("dialog \"Reference File Ambiguity\" -> 1"));
    EXPECT_TRUE(printed.contains("item 7: \"two.jgw\" tip \"" + output.filePath("two.jgw") + "\""));

    // The entry is the title and the system's name in brackets.
    EXPECT_TRUE(printed.contains("dialog \"Specify Coordinate System\": No Coordinate System Specified"));
    EXPECT_TRUE(printed.contains("widget sameAsCombobox = \"earth.jpg (WGS 84)\"\n"));
    EXPECT_TRUE(printed.contains("dialog \"Specify Coordinate System\" -> 1"));
    EXPECT_TRUE(WithoutEntryIds(printed).contains("History: 1 snapshot \"two.jpg\"; 2 \"Open\"; 3 \"Specify Coordinate System\" (current)"));

    HostProgramTest::SRasterFile geoTiff;
    ASSERT_TRUE(HostProgramTest::ReadRasterFile(output.filePath("two-geo.tif"), geoTiff));
    EXPECT_TRUE(HostProgramTest::IsEpsgSystem(geoTiff.wkt, 4326)) << geoTiff.wkt;
    // two.jgw's transform, not two.wld's half-size one.
    EXPECT_TRUE(HostProgramTest::HasTransform(output.filePath("two-geo.tif"), kWorldMapTransform));
}

// Cancel in the chooser takes no file; OK with the check box on takes the file chosen, and from
// then on a map with a world file (the default reference format) and a TAB file beside it opens
// with the world file, without asking.
TEST_F(ReferenceChoiceRun, CancelTakesNoFileAndTheCheckBoxStopsTheQuestion)
{
    if (!Played())
        return;
    EXPECT_TRUE(printed.contains("  product: widget CancelButton clicked\n"
                                 "  product: dialog \"Reference File Ambiguity\" -> 0\n"
                                 "step 19: open " + output.filePath("three.jpg")))
        << printed.toStdString();
    EXPECT_TRUE(printed.contains("item 7: \"Specify...\" tip \"Click here to specify the reference file\""));
    EXPECT_TRUE(printed.contains("  product: widget referenceFilesCombobox = \"three.tab\"\n"
                                 "  product: widget useDefaultCheckbox clicked\n"
                                 "  product: widget OKButton clicked\n"
                                 "  product: dialog \"Reference File Ambiguity\" -> 1\n"));
    EXPECT_EQ(printed.count("dialog \"Reference File Ambiguity\": "), 3);

    // three.tab's georeference: half the pixel size, from (-90, 45).
    std::array<double, 6> const half = {-90.0, 0.087890625, 0.0, 45.0, 0.0, -0.087890625};
    EXPECT_TRUE(HostProgramTest::HasTransform(output.filePath("three-geo.tif"), half));
    EXPECT_TRUE(HostProgramTest::HasTransform(output.filePath("four-geo.tif"), kWorldMapTransform));
}

namespace
{

class TransformDialogRun : public HostProgramTest::SampleRun
{
protected:
    void SetUp() override { PlaySample("earth-transform-dialog.json"); }
};

} // namespace

// Same As: the LAEA map, No to its pixel dimensions, 25 km pixels typed, bilinear: the GeoTIFF is in
// ETRS89 / LAEA Europe with 25 km pixels and the History has one Transform state.
TEST_F(TransformDialogRun, SameAsAnotherMapTransformsIntoItsSystemWithThePixelSizeTyped)
{
    if (!Played())
        return;
    EXPECT_TRUE(printed.contains("dialog \"Transform\": WGS 84 | [not required] | Datum Shift:"))
        << printed.toStdString();
    // The other map's entry: its title and its system's name, shortened in the middle to the width
    // the combo box allows.
    EXPECT_TRUE(printed.contains("widget sameAsCombobox = \"laea.jpg (ETRS89-exten... LAEA Europe)\"\n"));
    EXPECT_TRUE(printed.contains("box \"Orvella\": Do you want to update the pixel dimensions to match these of the\n"
                                 "           selected document (e.g. for the purpose of mosaicking).?"));
    EXPECT_TRUE(printed.contains("widget OKButton clicked\n"));
    EXPECT_TRUE(printed.contains("dialog \"Transform\" -> 1"));
    EXPECT_TRUE(printed.contains("recorded {'CSNm': 'TEXT' \"ETRS89-extended / LAEA Europe\", 'CSIs': 'TEXT' \"EPSG\", "
                                 "'CSCo': 'TEXT' \"3035\", 'PxSY': 'doub' 25000, 'PxSX': 'doub' 25000, 'RsMt': 'enum' "
                                 "'RsTp' 'Biln'}"));
    EXPECT_TRUE(WithoutEntryIds(printed).contains("History: 1 snapshot \"europe.jpg\"; 2 \"Open\"; 3 \"Specify Coordinate "
                                 "System\"; 4 \"Rectangular Marquee\"; 5 \"Crop\"; 6 \"Transform\" (current)"));

    HostProgramTest::SRasterFile geoTiff;
    ASSERT_TRUE(HostProgramTest::ReadRasterFile(output.filePath("europe-laea.tif"), geoTiff));
    EXPECT_TRUE(HostProgramTest::IsEpsgSystem(geoTiff.wkt, 3035)) << geoTiff.wkt;
    ASSERT_TRUE(geoTiff.hasGeoTransform);
    EXPECT_DOUBLE_EQ(geoTiff.geoTransform[1], 25000.0);
    EXPECT_DOUBLE_EQ(geoTiff.geoTransform[5], -25000.0);
    EXPECT_DOUBLE_EQ(geoTiff.geoTransform[2], 0.0);
    EXPECT_DOUBLE_EQ(geoTiff.geoTransform[4], 0.0);
}

namespace
{

class TransformSuitabilityRun : public HostProgramTest::SampleRun
{
protected:
    void SetUp() override { PlaySample("earth-transform-suitability.json"); }
};

class NoDatumShiftRun : public HostProgramTest::SampleRun
{
protected:
    void SetUp() override { PlaySample("earth-no-datum-shift.json"); }
};

} // namespace

// Same As: a map in DHDN / 3-degree Gauss-Kruger zone 3, whose area is Germany, for a map of
// Europe: the warning that the system is undefined for most of the map comes before the pixel
// question, and the Transform goes on into that system.
TEST_F(TransformSuitabilityRun, ASystemUndefinedForMostOfTheMapIsWarnedAboutAndStillTaken)
{
    if (!Played())
        return;
    QString const log = Unwrapped(printed);
    EXPECT_TRUE(log.contains("widget sameAsCSRadio clicked\n"
                             "  product: box \"Orvella\": The selected coordinate system seems to be undefined for "
                             "most of the document's geographical area. While it may still be possible to use it, you "
                             "may want to consider selecting a coordinate system that better fits the document's "
                             "area. | Don't show this message again\n"
                             "  product: box \"Orvella\" -> 1\n"
                             "  product: box \"Orvella\": Do you want to update the pixel dimensions to match these "
                             "of the selected document (e.g. for the purpose of mosaicking).?\n"
                             "  product: box \"Orvella\" -> 4\n"
                             "  product: widget sameAsCombobox = \"germany.jpg (DHDN / 3-d...ger zone 3)\"\n"))
        << log.toStdString();
    EXPECT_TRUE(log.contains("dialog \"Transform\" -> 1"));
    EXPECT_TRUE(WithoutEntryIds(log).contains("History: 1 snapshot \"europe.jpg\"; 2 \"Open\"; 3 \"Specify Coordinate "
                             "System\"; 4 \"Rectangular Marquee\"; 5 \"Crop\"; 6 \"Transform\" (current)"));

    HostProgramTest::SRasterFile geoTiff;
    ASSERT_TRUE(HostProgramTest::ReadRasterFile(output.filePath("europe-dhdn.tif"), geoTiff));
    EXPECT_TRUE(HostProgramTest::IsEpsgSystem(geoTiff.wkt, 31467)) << geoTiff.wkt;
    ASSERT_TRUE(geoTiff.hasGeoTransform);
    EXPECT_DOUBLE_EQ(geoTiff.geoTransform[1], 20000.0);
    EXPECT_DOUBLE_EQ(geoTiff.geoTransform[5], -20000.0);
}

// No datum shift leads from WGS 84 to the GRS 1980 authalic sphere: the Transform tells the user
// so, once, and still transforms without one.
TEST_F(NoDatumShiftRun, TheTransformWithoutAnyDatumShiftSaysSoAndGoesOn)
{
    if (!Played())
        return;
    QString const log = Unwrapped(printed);
    EXPECT_TRUE(printed.contains("please note:\n")) << printed.toStdString();
    EXPECT_TRUE(log.contains("No datum shifts were found between the source and destination coordinate systems. The "
                             "result may not be precise. | Don't show this message again in this session\n"
                             "  product: box \"Orvella\" -> 1"))
        << log.toStdString();
    EXPECT_EQ(log.count("No datum shifts were found"), 1);
    EXPECT_TRUE(WithoutEntryIds(log).contains("6 \"Transform\" (current)"));

    HostProgramTest::SRasterFile geoTiff;
    ASSERT_TRUE(HostProgramTest::ReadRasterFile(output.filePath("europe-sphere.tif"), geoTiff));
    EXPECT_TRUE(HostProgramTest::IsEpsgSystem(geoTiff.wkt, 4047)) << geoTiff.wkt;
    ASSERT_TRUE(geoTiff.hasGeoTransform);
    // Longitudes stay as they were: Europe's crop starts 939 pixels east of -180 degrees.
    EXPECT_NEAR(geoTiff.geoTransform[0], -180.0 + 939 * 0.17578125, 0.2);
}

namespace
{

class PixelDimensionsRun : public HostProgramTest::SampleRun
{
protected:
    void SetUp() override { PlaySample("earth-pixel-dimensions.json"); }
};

} // namespace

// Modify... from the Transform dialog: User specified with the central latitude 60 makes the pixels
// of 0.2 degree height 0.4 degree wide; then Specify Coordinate System with none takes the system
// away, and the TIFF saved last holds the transform without one.
TEST_F(PixelDimensionsRun, ACentralLatitudeOfSixtyDoublesThePixelWidthAndNoSystemLeavesTheTransform)
{
    if (!Played())
        return;
    EXPECT_TRUE(printed.contains("  product: widget pixelSizeLineEdit = \"0.2\"\n"
                                 "  product: dialog \"Modify Pixel Dimensions\": Transformation: Geodetic to Geodetic | "
                                 "This option keeps the pixel dimension ratio the same as in the source image. It allows "
                                 "you to keep transformed image extents close to the original ones. | Pixel Size     | "
                                 "X: | Y: | deg | Central Latitude: | deg\n"
                                 "  product: widget pRadioButtonUserSpecified clicked\n"
                                 "  product: widget pEditCentralLatitude = \"60\"\n"
                                 "  product: widget pButtonOk clicked\n"
                                 "  product: dialog \"Modify Pixel Dimensions\" -> 1\n"
                                 "  product: widget advancedPixelSizeButton clicked\n"
                                 "  product: widget OKButton clicked\n"
                                 "  product: dialog \"Transform\" -> 1"))
        << printed.toStdString();
    EXPECT_TRUE(printed.contains("recorded {'CSNm': 'TEXT' \"WGS 84\", 'CSIs': 'TEXT' \"GC\", 'CSCo': 'TEXT' "
                                 "\"WGS84_coordinate_system\", 'PxSY': 'doub' 0.2, 'CnLt': 'doub' 60,"));
    HostProgramTest::SRasterFile geoTiff;
    ASSERT_TRUE(HostProgramTest::ReadRasterFile(output.filePath("europe-60-geo.tif"), geoTiff));
    EXPECT_TRUE(HostProgramTest::IsEpsgSystem(geoTiff.wkt, 4326)) << geoTiff.wkt;
    ASSERT_TRUE(geoTiff.hasGeoTransform);
    EXPECT_NEAR(geoTiff.geoTransform[1], 0.4, 1e-12);
    EXPECT_NEAR(geoTiff.geoTransform[5], -0.2, 1e-12);

    // The box before the dialog, Yes, and the dialog without a system.
    QString const log = Unwrapped(printed);
    EXPECT_TRUE(log.contains("box \"Image Already Has Coordinate System\": <qt>This image already has a coordinate "
                             "system. Overwriting the source coordinate system may damage georeferencing.<br><br>"
                             "<i>Hint:</i> If you intended to perform a transformation, click the Transform button in "
                             "the palette instead.<br><br>Are you sure you want to proceed?</qt>\n"
                             "  product: box \"Image Already Has Coordinate System\" -> 3\n"
                             "  product: dialog \"Specify Coordinate System\": WGS 84\n"
                             "  product: widget unknownCSRadio clicked\n"
                             "  product: widget okButton clicked\n"
                             "  product: dialog \"Specify Coordinate System\" -> 1"))
        << log.toStdString();
    EXPECT_TRUE(WithoutEntryIds(log).contains("6 \"Transform\"; 7 \"Specify Coordinate System\" (current)"));
    HostProgramTest::SRasterFile tiff;
    ASSERT_TRUE(HostProgramTest::ReadRasterFile(output.filePath("europe-60.tif"), tiff));
    EXPECT_TRUE(tiff.wkt.empty()) << tiff.wkt;
    ASSERT_TRUE(tiff.hasGeoTransform);
    EXPECT_NEAR(tiff.geoTransform[1], 0.4, 1e-12);
    EXPECT_NEAR(tiff.geoTransform[5], -0.2, 1e-12);
}

namespace
{

class NotGeoreferencedRun : public HostProgramTest::SampleRun
{
protected:
    void SetUp() override { PlaySample("earth-not-georeferenced.json"); }
};

} // namespace

// Commands that need a georeference, or a coordinate system, are refused with a box that says
// which is missing, and the History gains no state; Convert to GeoTIFF of a map with a world file
// and no system writes the transform alone.
TEST_F(NotGeoreferencedRun, CommandsTheMapCannotServeAreRefusedWithTheReason)
{
    if (!Played())
        return;
    QString const log = Unwrapped(printed);
    EXPECT_TRUE(log.contains("box \"Orvella\": Failed to execute command. The document has to be georeferenced. The "
                             "command Specify Coordinate System has been aborted."))
        << log.toStdString();
    EXPECT_TRUE(log.contains("box \"Orvella\": Failed to execute command. The document has to be georeferenced. The "
                             "command Transform has been aborted."));
    EXPECT_TRUE(log.contains("box \"Orvella\": Failed to execute command. The document has to have a coordinate "
                             "system. The command Transform has been aborted."));
    EXPECT_EQ(log.count("refused as awaited: -128"), 3);
    EXPECT_FALSE(log.contains("\"Specify Coordinate System\" #"));
    EXPECT_FALSE(log.contains("\"Transform\" #"));

    HostProgramTest::SRasterFile geoTiff;
    ASSERT_TRUE(HostProgramTest::ReadRasterFile(output.filePath("nosystem.tif"), geoTiff));
    EXPECT_TRUE(geoTiff.wkt.empty()) << geoTiff.wkt;
    EXPECT_TRUE(HostProgramTest::HasTransform(output.filePath("nosystem.tif"), kWorldMapTransform));
}

namespace
{

class ImportPointsRun : public HostProgramTest::SampleRun
{
protected:
    void SetUp() override { PlaySample("earth-import-points.json"); }
};

} // namespace

// Import... in the georeference dialog reads a whitespace-delimited text file: the comment and the
// blank line are passed over, the line of column titles is counted in one box, and the four points
// fitted with Affine give the saved TIFF the map's transform.
TEST_F(ImportPointsRun, TheTextFilesPointsFillTheTableAndGiveTheMapItsTransform)
{
    if (!Played())
        return;
    EXPECT_TRUE(printed.contains("open file \"Choose a reference file\" -> \"" + output.filePath("earth-points.txt") +
                                 "\" | Text files (*.txt *.TXT)\n"
                                 "  product: box \"Orvella\": One non-empty line was ignored.\n"
                                 "  product: box \"Orvella\" -> 1\n"
                                 "  product: widget buttonImport clicked\n"
                                 "  product: cell (0, 2) reads \"0\"\n"
                                 "  product: cell (0, 4) reads \"-180.000\"\n"
                                 "  product: cell (3, 3) reads \"768\"\n"
                                 "  product: cell (3, 5) reads \"-45.000\"\n"))
        << printed.toStdString();
    EXPECT_TRUE(printed.contains("dialog \"Georeference\" -> 1"));
    EXPECT_TRUE(WithoutEntryIds(printed).contains("History: 1 snapshot \"earth.jpg\"; 2 \"Open\"; 3 \"Georeference\" (current)"));
    ASSERT_TRUE(QFile::exists(output.filePath("earth.tfw")));
    EXPECT_TRUE(HostProgramTest::HasTransform(output.filePath("earth.tif"), kWorldMapTransform));
}

namespace
{

class BrowseSystemsRun : public HostProgramTest::SampleRun
{
protected:
    void SetUp() override { PlaySample("earth-browse-systems.json"); }
};

} // namespace

// Browse... in Specify Coordinate System and in the Transform dialog opens the coordinate-system
// picker: a system of western North America for the map of Europe is warned about and still taken;
// WGS 84 taken again, then ETRS89-extended / LAEA Europe as the Transform's destination, which the
// GeoTIFF holds with the pixel size typed. Each command is one History state.
TEST_F(BrowseSystemsRun, SystemsPickedInThePickerAreTakenWithTheWarningForAnUnsuitableOne)
{
    if (!Played())
        return;
    QString const log = Unwrapped(printed);
    EXPECT_TRUE(log.contains("  product: dialog \"Select Coordinate System\": Search by name or code:\n"
                             "  product: widget coordSysList = \"NAD83 / UTM zone 10N\"\n"
                             "  product: dialog \"Select Coordinate System\" -> 1\n"
                             "  product: box \"Orvella\": The selected coordinate system seems to be undefined for "
                             "the document's geographical extents (check system's envelope definition!). We "
                             "recommend choosing a coordinate system that better fits the document's area. | Don't "
                             "show this message again\n"
                             "  product: box \"Orvella\" -> 1\n"
                             "  product: widget browseCSButton clicked\n"
                             "  product: widget okButton clicked\n"
                             "  product: dialog \"Specify Coordinate System\" -> 1"))
        << log.toStdString();
    EXPECT_TRUE(log.contains("recorded {'CSNm': 'TEXT' \"NAD83 / UTM zone 10N\","));
    EXPECT_TRUE(log.contains("dialog \"Specify Coordinate System\": NAD83 / UTM zone 10N\n"));
    // WGS 84 lies over Europe: no warning the second time.
    EXPECT_EQ(log.count("seems to be undefined"), 1);
    EXPECT_TRUE(log.contains("  product: dialog \"Select Destination Coordinate System\": Search by name or code:\n"
                             "  product: widget coordSysList = \"ETRS89-extended / LAEA Europe\"\n"
                             "  product: dialog \"Select Destination Coordinate System\" -> 1\n"));
    EXPECT_TRUE(log.contains("dialog \"Transform\" -> 1"));
    EXPECT_TRUE(WithoutEntryIds(log).contains("5 \"Crop\"; 6 \"Specify Coordinate System\"; 7 \"Specify Coordinate System\"; "
                                              "8 \"Transform\" (current)"));

    HostProgramTest::SRasterFile geoTiff;
    ASSERT_TRUE(HostProgramTest::ReadRasterFile(output.filePath("europe-laea.tif"), geoTiff));
    EXPECT_TRUE(HostProgramTest::IsEpsgSystem(geoTiff.wkt, 3035)) << geoTiff.wkt;
    ASSERT_TRUE(geoTiff.hasGeoTransform);
    EXPECT_DOUBLE_EQ(geoTiff.geoTransform[1], 25000.0);
    EXPECT_DOUBLE_EQ(geoTiff.geoTransform[5], -25000.0);
}

namespace
{

class SaveQuestionsRun : public HostProgramTest::SampleRun
{
protected:
    void SetUp() override { PlaySample("earth-save-questions.json"); }
};

} // namespace

// A copy of a GeoTIFF map saved as PNG cannot carry the tags: the box the save raises and the
// reference-file save dialog after it take the answers the script queued before the save, and the
// world file chosen there gives GDAL the map's transform.
TEST_F(SaveQuestionsRun, TheSavesBoxAndSaveDialogTakeTheQueuedAnswers)
{
    if (!Played())
        return;
    QString const log = Unwrapped(printed);
    EXPECT_TRUE(log.contains("box \"Orvella\": File " + output.filePath("earth-copy.png") +
                             ": The saved document is not in TIFF format. Please specify a different reference file format.\n"
                             "  product: box \"Orvella\" -> 1"))
        << log.toStdString();
    EXPECT_TRUE(log.contains("save file \"Save\" -> \"" + output.filePath("earth-copy.pgw") + "\"")) << log.toStdString();
    EXPECT_FALSE(log.contains("Georeferencing information has not been saved")) << log.toStdString();
    EXPECT_TRUE(HostProgramTest::HasTransform(output.filePath("earth-copy.png"), kWorldMapTransform));
}

namespace
{

class GridDatumShiftRun : public HostProgramTest::SampleRun
{
protected:
    void SetUp() override { PlaySample("germany-datum-shift.json"); }
};

} // namespace

// Germany from DHDN Gauss-Kruger to ETRS89 UTM through the Transform dialog: a datum shift exists
// between the two (PROJ's BETA2007 grid is installed), so no notice of a missing one is shown, and
// the GeoTIFF is in UTM zone 32N over Germany.
TEST_F(GridDatumShiftRun, TheTransformAcrossTheDatumsTakesAShiftWithoutANotice)
{
    if (!Played())
        return;
    QString const log = Unwrapped(printed);
    EXPECT_TRUE(log.contains("dialog \"Transform\": DHDN / 3-degree Gauss-Kruger zone 3 |")) << log.toStdString();
    EXPECT_TRUE(log.contains("widget coordSysList = \"ETRS89 / UTM zone 32N\"\n")) << log.toStdString();
    EXPECT_FALSE(log.contains("No datum shifts were found")) << log.toStdString();
    EXPECT_TRUE(WithoutEntryIds(log).contains("\"Transform\" (current)")) << log.toStdString();

    HostProgramTest::SRasterFile geoTiff;
    ASSERT_TRUE(HostProgramTest::ReadRasterFile(output.filePath("germany-utm.tif"), geoTiff));
    EXPECT_TRUE(HostProgramTest::IsEpsgSystem(geoTiff.wkt, 25832)) << geoTiff.wkt;
    ASSERT_TRUE(geoTiff.hasGeoTransform);
    EXPECT_DOUBLE_EQ(geoTiff.geoTransform[1], 5000.0);
    // 5.8 degrees E lies some 260 km west of the zone's false easting line at 500 km; 55.1 degrees
    // N some 6100 km north of the equator.
    EXPECT_NEAR(geoTiff.geoTransform[0], 250000.0, 30000.0);
    EXPECT_NEAR(geoTiff.geoTransform[3], 6120000.0, 30000.0);
}
