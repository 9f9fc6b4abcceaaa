/*
 * Checks how control points are read from text files: which lines give points, which are counted
 * as ignored, which refuse the whole file, and which transform the points lead to. The loading
 * tests put a file in the fixture's folder, load it with CDelimitedPointsFile, compare the points
 * and counts, and then look at the boxes in the log. TakeLog also empties the log, so it has to
 * follow the load it is meant to judge. The last tests cover the factory for file kinds, the
 * schema's iteration and the text of parser exceptions.
 */
#include "Common/Code/General/CExceptionUnknownEnum.h"
#include "Common/Code/Photoshop/CDocumentGeometry.h"
#include "Core/General/CDelimitedPointsFile.h"
#include "Core/General/CFormatFile.h"
#include "Core/General/CGeoreferenceFile.h"
#include "Core/Geo/CDelimitedPointsFileSchema.h"
#include "Core/Geo/CFileParserException.h"
#include "Core/Geo/CGeoreferenceInfo.h"
#include "FormatFileFixture.h"

#include <gdal.h>

#include <QDir>

#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

namespace
{

using Common::CString;
using Common::Photoshop::CDocumentGeometry;
using ORV::Core::Geo::CControlPoint;
using ORV::Core::Geo::CControlPoints;
using ORV::Core::Geo::CDelimitedPointsFile;
using ORV::Core::Geo::CDelimitedPointsFileSchema;
using ORV::Core::Geo::CDelimitedPointsSchemaEntity;
using ORV::Core::Geo::CFileParserException;
using ORV::Core::Geo::CFormatFile;
using ORV::Core::Geo::CGeoreferenceFile;
using ORV::Core::Geo::CGeoreferenceInfo;

constexpr auto kCSV = Common::Geo::eGeoreferenceFormatCommaDelimitedPoints;
// Splits at runs of tabs and spaces. A comma-separated file whose header names the QGIS columns is
// read under this format too.
constexpr auto kText = Common::Geo::eGeoreferenceFormatWhitespaceDelimitedPoints;

// Page column and row, then world x and y: the order of the numbers in a line of a file without a
// column header.
struct Point
{
    double column, row, x, y;
};

// Also checks on the way that points read without a header are used and have no name, even where
// text follows the numbers, as "bridge north" does in one case.
std::vector<Point> PointsOf(CControlPoints const& points)
{
    std::vector<Point> out;
    for (CControlPoint const& point : points)
    {
        EXPECT_TRUE(point.IsUsed());
        EXPECT_TRUE(point.GetName().isEmpty());
        out.push_back({point.GetPagePoint().GetX(), point.GetPagePoint().GetY(), point.GetWorldPoint().GetX(),
                       point.GetWorldPoint().GetY()});
    }
    return out;
}

// Exact comparison is intended: the file's decimal text and the literal in the table stand for the
// same double, with no arithmetic between them.
bool operator==(Point const& a, Point const& b)
{
    return a.column == b.column && a.row == b.row && a.x == b.x && a.y == b.y;
}

// GoogleTest finds this by argument lookup and prints readable points in a failure instead of raw
// bytes.
void PrintTo(Point const& p, std::ostream* out)
{
    *out << "(" << p.column << "," << p.row << " -> " << p.x << "," << p.y << ")";
}

class DelimitedPointsFileTest : public FormatFileFixture
{
};

TEST_F(DelimitedPointsFileTest, LinesGivePointsOrAreCounted)
{
    // Begins with four good numbers, so a reader that cut the line to fit a buffer would take
    // 1,2,3,4 from it as a point, and might make more points from the rest.
    std::string const longLine = "1,2,3,4," + std::string(100 * 1024, '7') + "\n";
    struct Case
    {
        char const* name;
        Common::Geo::EGeoreferenceFormat format;
        std::string contents;
        std::vector<Point> points;
        // Lines that have content but give no point. Blank lines and lines starting with # are not
        // counted; a header whose names are not the known ones is.
        int ignored;
        // The warning goes with points that were loaded. In the case "only ignored lines" two
        // lines are counted, yet no box is expected, since there is no point.
        char const* box; // the warning shown, or null for none
    };
    // In the 1023-byte case, 1019 spaces put "1234" before the boundary and "5" after it, so a
    // reader working in pieces of that size would see two numbers. In the case of five numbers the
    // fifth is dropped and the line still gives its point.
    std::vector<Case> const cases = {
        {"plain csv", kCSV, "10,20,500.5,410.25\n", {{10, 20, 500.5, 410.25}}, 0, nullptr},
        {"tabs and spaces",
         kText,
         "10\t20   500.5 \t 410.25 bridge north\n",
         {{10, 20, 500.5, 410.25}},
         0,
         nullptr},
        {"empty field dropped", kCSV, "10,,20,500,410\n", {{10, 20, 500, 410}}, 0, nullptr},
        {"header and two points",
         kCSV,
         "x,y,east,north\n1,2,3,4\n5,6,7,8\n",
         {{1, 2, 3, 4}, {5, 6, 7, 8}},
         1,
         "One non-empty line was ignored."},
        {"semicolons and three numbers",
         kCSV,
         "1;2;3;4\n1,2,3\n9,8,7,6\n",
         {{9, 8, 7, 6}},
         2,
         "2 non-empty lines were ignored."},
        {"five numbers", kCSV, "1,2,3,4,5\n", {{1, 2, 3, 4}}, 0, nullptr},
        {"blank and comment lines", kText, "   \n  # remark\n\n1 2 3 4\n", {{1, 2, 3, 4}}, 0, nullptr},
        {"only ignored lines", kCSV, "a,b,c,d\n1,2\n", {}, 2, nullptr},
        // Whole lines, whatever ends them: one point per line.
        {"carriage returns alone",
         kCSV,
         "1,2,3,4\r5,6,7,8\r9,10,11,12",
         {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}},
         0,
         nullptr},
        {"CRLF", kText, "1 2 3 4\r\n5 6 7 8\r\n\r\n", {{1, 2, 3, 4}, {5, 6, 7, 8}}, 0, nullptr},
        // A line too long to be a point is ignored whole, never cut into points.
        {"100 kB line",
         kCSV,
         "1,2,3,4\n" + longLine + "5,6,7,8\n",
         {{1, 2, 3, 4}, {5, 6, 7, 8}},
         1,
         "One non-empty line was ignored."},
        {"number at a 1023-byte boundary",
         kText,
         std::string(1019, ' ') + "12345 6 7 8\n",
         {{12345, 6, 7, 8}},
         0,
         nullptr},
        // Not a place: such a point would spread into every fitted transform.
        {"nan and inf",
         kCSV,
         "nan,2,3,4\n1,inf,3,4\n1,2,3,-inf\n5,6,7,8\n",
         {{5, 6, 7, 8}},
         3,
         "3 non-empty lines were ignored."},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        CDelimitedPointsFile file(c.format, CString(QString::fromStdString(Write("points.txt", c.contents))));
        // The third argument chooses how a failure is reported: false shows a box and returns
        // false, true throws. A file without a single point still loads, with an empty list.
        EXPECT_TRUE(file.Load(CDocumentGeometry(100, 100, 72), *parent, false, false));
        EXPECT_EQ(c.points, PointsOf(file.GetControlPoints()));
        EXPECT_EQ(static_cast<int>(c.points.size()), file.GetControlPointsCount());
        EXPECT_EQ(c.ignored, file.GetIgnoredLinesCount());
        QStringList const boxes = BoxesShown(TakeLog());
        if (c.box)
        {
            // Stops here on a wrong count, because front() on an empty list is undefined.
            ASSERT_EQ(1, boxes.size());
            EXPECT_TRUE(boxes.front().contains(QString::fromLatin1(c.box))) << boxes.front().toStdString();
        }
        else
        {
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
        }
    }
}

// A point as the file means it, with its used flag.
struct UsedPoint
{
    double column, row, x, y;
    bool used;
    bool operator==(UsedPoint const&) const = default;
};

// Unlike PointsOf, this keeps the used flag instead of requiring it, since an enable column may
// switch a point off.
std::vector<UsedPoint> UsedPointsOf(CControlPoints const& points)
{
    std::vector<UsedPoint> out;
    for (CControlPoint const& point : points)
        out.push_back({point.GetPagePoint().GetX(), point.GetPagePoint().GetY(), point.GetWorldPoint().GetX(),
                       point.GetWorldPoint().GetY(), point.IsUsed()});
    return out;
}

void PrintTo(UsedPoint const& p, std::ostream* out)
{
    *out << "(" << p.column << "," << p.row << " -> " << p.x << "," << p.y << (p.used ? "" : " unused") << ")";
}

// The georeferencer of QGIS names its columns in a header line: map coordinates first, pixel
// rows negative, and an enable column.
TEST_F(DelimitedPointsFileTest, AHeaderNamingItsColumnsIsReadByTheNames)
{
    struct Case
    {
        char const* name;
        Common::Geo::EGeoreferenceFormat format;
        std::string contents;
        std::vector<UsedPoint> points;
        // In the empty-field case the four counted lines lack pixel X, stop after three fields,
        // have "x" as a row and have "yes" as the flag. The fifth leaves enable empty and gives a
        // used point.
        int ignored;
    };
    // Fields are assigned by column name and the row's sign is turned: "180,-90,2048,-1024" gives
    // column 2048, row 1024, x 180 and y -90. The values under dX, dY and residual do not reach
    // the point. An empty field keeps its place here, while in a file without a header it is
    // dropped.
    std::vector<Case> const cases = {
        {"QGIS 3 with its coordinate system line",
         kCSV,
         "#CRS: GEOGCRS[\"WGS 84\",DATUM[\"World Geodetic System 1984\"]]\n"
         "mapX,mapY,sourceX,sourceY,enable,dX,dY,residual\n"
         "-180,90,0,0,1,0,0,0\n"
         "180,-90,2048,-1024,1,0.5,-0.5,0.7\n",
         {{0, 0, -180, 90, true}, {2048, 1024, 180, -90, true}},
         0},
        {"older names, a disabled point",
         kCSV,
         "mapX,mapY,pixelX,pixelY,enable,dX,dY,residual\n10.5,-20.25,100.5,-200.75,0,0,0,0\n",
         {{100.5, 200.75, 10.5, -20.25, false}},
         0},
        {"columns in another order, names in another case, no enable column",
         kCSV,
         "SOURCEY,mapy,PixelX,MAPX\n-7,45,3,12\n",
         {{3, 7, 12, 45, true}},
         0},
        {"tab-separated, as QGIS 1 wrote them",
         kText,
         "mapX\tmapY\tpixelX\tpixelY\tenable\n-180\t90\t0\t0\t1\n",
         {{0, 0, -180, 90, true}},
         0},
        {"a comma-separated QGIS file chosen as text",
         kText,
         "mapX,mapY,pixelX,pixelY,enable\n1,2,3,-4,1\n",
         {{3, 4, 1, 2, true}},
         0},
        {"an empty field keeps its column; bad lines are counted",
         kCSV,
         "mapX,mapY,pixelX,pixelY,enable\n1,2,,-4,1\n1,2,3\n1,2,3,x,1\n1,2,3,-4,yes\n5,6,7,-8,\n",
         {{7, 8, 5, 6, true}},
         4},
        {"a title line before the header is counted",
         kCSV,
         "survey of 2019\nmapX,mapY,pixelX,pixelY\n1,2,3,-4\n",
         {{3, 4, 1, 2, true}},
         1},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        CDelimitedPointsFile file(c.format, CString(QString::fromStdString(Write("world.points", c.contents))));
        EXPECT_TRUE(file.Load(CDocumentGeometry(2048, 1024, 72), *parent, false, false));
        EXPECT_EQ(c.points, UsedPointsOf(file.GetControlPoints()));
        EXPECT_EQ(c.ignored, file.GetIgnoredLinesCount());
        // One box covers the whole load, so four ignored lines give one box, not four.
        EXPECT_EQ(c.ignored > 0 ? 1 : 0, BoxesShown(TakeLog()).size());
    }
}

// A header that names the coordinates but cannot say which column is which refuses the file.
TEST_F(DelimitedPointsFileTest, AHeaderThatCannotBeReadRefusesTheFile)
{
    struct Case
    {
        std::string contents;
        long line;
        char const* message;
    };
    Case const cases[] = {
        {"mapX,mapY,pixelX,pixelY,weight\n1,2,3,-4,1\n", 1,
         "The column header names the unknown column \"weight\"; the columns known are mapX, mapY, pixelX or "
         "sourceX, pixelY or sourceY, enable, dX, dY and residual."},
        {"# QGIS\n\nmapX,mapY,pixelX\n1,2,3\n", 3, "The column header names no pixel Y column (pixelY or sourceY)."},
        {"pixelX,pixelY,east,north\n1,-2,3,4\n", 1,
         "The column header names the unknown column \"east\"; the columns known are mapX, mapY, pixelX or "
         "sourceX, pixelY or sourceY, enable, dX, dY and residual."},
        {"mapX,mapY,pixelX,sourceX,pixelY\n1,2,3,3,-4\n", 1,
         "The column header names the pixel X column twice (\"pixelX\" and \"sourceX\")."},
        {"1,2,3,4\nmapX,mapY,pixelX,pixelY\n3,4,1,-2\n", 2,
         "The column header comes after points that were read without it."},
        {"mapX,mapY,pixelX,pixelY\n3,4,1,-2\nmapX,mapY,pixelX,pixelY\n", 3, "The file has a second column header."},
        // Rows counted downwards, or source coordinates of an image that had a coordinate system.
        {"pixelX,pixelY,mapX,mapY\n10,20,500,400\n30,40,600,300\n", CFileParserException::kUnknownLine,
         "Every pixelY value of the file is positive, so none is a pixel row as QGIS writes it (0 at the top edge "
         "of the image, negative below it)."},
        {"mapX,mapY,sourceX,sourceY,enable\n9.1,45.2,500100,5000200,1\n", CFileParserException::kUnknownLine,
         "Every sourceY value of the file is positive, so none is a pixel row as QGIS writes it (0 at the top edge "
         "of the image, negative below it)."},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.contents);
        CDelimitedPointsFile file(kCSV, CString(QString::fromStdString(Write("world.points", c.contents))));
        EXPECT_FALSE(file.Load(CDocumentGeometry(2048, 1024, 72), *parent, false, false));
        // Points read before the fault must not remain: in two of the cases a good point comes
        // ahead of the header that refuses the file.
        EXPECT_EQ(0, file.GetControlPointsCount());
        QStringList const boxes = BoxesShown(TakeLog());
        ASSERT_EQ(1, boxes.size());
        // The box names a line only when one is known; otherwise the message follows the heading
        // directly.
        QString const at =
            c.line == CFileParserException::kUnknownLine ? QString() : QStringLiteral("At line %1:\n").arg(c.line);
        QString const text = "Cannot load points from the file:\n" + at + QString::fromLatin1(c.message);
        // The log wraps a box's long lines.
        EXPECT_TRUE(boxes.front().simplified().contains(text.simplified())) << boxes.front().toStdString();

        try
        {
            // The same object loads the same file again, this time asked to throw. The exception
            // carries the line number, and the log must then be free of boxes, so the failure is
            // not reported twice.
            file.Load(CDocumentGeometry(2048, 1024, 72), *parent, true, false);
            ADD_FAILURE() << "no exception";
        }
        catch (CFileParserException const& error)
        {
            EXPECT_EQ(c.line, error.GetLineNumber());
        }
        EXPECT_TRUE(BoxesShown(TakeLog()).isEmpty());
    }
}

// The points of a QGIS file over a 2048 x 1024 world map give the transform GDAL fits to them:
// the disabled point, far off, takes no part, and the others are a little off the exact map.
TEST_F(DelimitedPointsFileTest, AQgisFileFitsTheTransformGdalFitsToItsPoints)
{
    struct QgisPoint
    {
        double mapX, mapY, pixelX, pixelY;
        bool enabled;
    };
    // At column 1024.5 and row 511.5 an exact world map has x = y = 0.0879, but the fifth point
    // says 0.3 and 0.1. The disabled point claims 50, 50 near the lower left corner, so including
    // it would pull the fit far away.
    std::vector<QgisPoint> const qgis = {
        {-180, 90, 0, 0, true},          {180, 90, 2048, 0, true},      {180, -90, 2048, -1024, true},
        {-180.2, -89.9, 0, -1024, true}, {0.3, 0.1, 1024.5, -511.5, true}, {50, 50, 10, -1000, false},
    };
    // The numbers are written with 17 significant digits, which bring a double back unchanged, so
    // both fits start from the same values.
    std::string contents = "#CRS: EPSG:4326\nmapX,mapY,pixelX,pixelY,enable,dX,dY,residual\n";
    for (QgisPoint const& p : qgis)
        contents += QStringLiteral("%1,%2,%3,%4,%5,0,0,0\n")
                        .arg(p.mapX, 0, 'g', 17)
                        .arg(p.mapY, 0, 'g', 17)
                        .arg(p.pixelX, 0, 'g', 17)
                        .arg(p.pixelY, 0, 'g', 17)
                        .arg(p.enabled ? 1 : 0)
                        .toStdString();
    CDelimitedPointsFile file(kCSV, CString(QString::fromStdString(Write("world.points", contents))));
    ASSERT_TRUE(file.Load(CDocumentGeometry(2048, 1024, 72), *parent, true, false));
    CGeoreferenceInfo info{RezIvur::BGeoReference()};
    info.SetControlPoints(file.GetControlPoints(), RezIvur::kAffineTransform);
    ASSERT_TRUE(info.IsValid());
    // Five of the six: the disabled point takes no part in the count or in the fit.
    EXPECT_EQ(5, info.GetUsedControlPointsCount());

    std::vector<GDAL_GCP> gcps;
    for (QgisPoint const& p : qgis)
        if (p.enabled)
        {
            GDAL_GCP gcp{};
            gcp.dfGCPPixel = p.pixelX;
            gcp.dfGCPLine = -p.pixelY;
            gcp.dfGCPX = p.mapX;
            gcp.dfGCPY = p.mapY;
            gcps.push_back(gcp);
        }
    std::array<double, 6> gdal{};
    // TRUE accepts an approximate fit. These points lie on no exact affine transform, so a demand
    // for an exact one would be refused.
    ASSERT_TRUE(GDALGCPsToGeoTransform(static_cast<int>(gcps.size()), gcps.data(), gdal.data(), TRUE));
    // Guards the test itself: if the origin came out at exactly -180, the points would be too
    // regular to tell a least-squares fit from one through a few of them.
    ASSERT_GT(std::fabs(gdal[0] + 180.0), 1e-3) << "the points are not an exact map";

    // Degrees per pixel, 360 / 2048 = 0.1758, which turns the distance below into pixels. The
    // tolerance of 1e-6 pixel is then about 1.8e-7 degrees.
    double const pixelSize = 360.0 / 2048.0;
    // The four corners and one inner place. An affine transform is fixed by three places that are
    // not on one line, so agreement here means that the two transforms agree everywhere.
    for (auto const& [column, row] : {std::pair{0.0, 0.0}, {2048.0, 0.0}, {2048.0, 1024.0}, {0.0, 1024.0}, {700.0, 300.0}})
    {
        Common::CVertex<double> const world = info.Page2World(Common::CVertex<double>(column, row));
        double const x = gdal[0] + gdal[1] * column + gdal[2] * row;
        double const y = gdal[3] + gdal[4] * column + gdal[5] * row;
        EXPECT_LT(std::hypot(world.GetX() - x, world.GetY() - y) / pixelSize, 1e-6) << column << ", " << row;
    }
}

TEST_F(DelimitedPointsFileTest, EachLoadReplacesThePoints)
{
    CString const path(QString::fromStdString(Write("points.csv", "1,2,3,4\n")));
    CDelimitedPointsFile file(kCSV, path);
    ASSERT_TRUE(file.Load(CDocumentGeometry(10, 10, 72), *parent, true, false));
    // The second load starts from an empty list; if it appended, the count would be 2.
    ASSERT_TRUE(file.Load(CDocumentGeometry(10, 10, 72), *parent, true, false));
    EXPECT_EQ(1, file.GetControlPointsCount());
}

TEST_F(DelimitedPointsFileTest, AFolderWithANonAsciiNameOpens)
{
    // The escapes are the UTF-8 bytes of an accented e, so the name does not depend on the
    // encoding of the source. fromStdString reads UTF-8 as well, and the path must survive the way
    // back to the file system.
    std::filesystem::path const dir = std::filesystem::path(folder.Path()) / "Cartes \xC3\xA9t\xC3\xA9";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "points.csv", std::ios::binary) << "10,20,30,40\n";
    CDelimitedPointsFile file(kCSV, CString(QString::fromStdString((dir / "points.csv").string())));
    EXPECT_TRUE(file.Load(CDocumentGeometry(10, 10, 72), *parent, true, false));
    EXPECT_EQ((std::vector<Point>{{10, 20, 30, 40}}), PointsOf(file.GetControlPoints()));
}

// Asks for the same failure in both ways. The box puts a heading before the message, the exception
// carries the message alone, and neither way may report it twice.
TEST_F(DelimitedPointsFileTest, AMissingFileFailsOnceAsAsked)
{
    CString const path(QString::fromStdString(folder.File("missing.csv")));
    CDelimitedPointsFile file(kCSV, path);
    EXPECT_FALSE(file.Load(CDocumentGeometry(10, 10, 72), *parent, false, false));
    QStringList const boxes = BoxesShown(TakeLog());
    ASSERT_EQ(1, boxes.size());
    EXPECT_TRUE(
        boxes.front().contains(QStringLiteral("Cannot load points from the file:\nCannot open file.")))
        << boxes.front().toStdString();

    try
    {
        file.Load(CDocumentGeometry(10, 10, 72), *parent, true, false);
        ADD_FAILURE() << "no exception";
    }
    catch (Common::CException const& error)
    {
        EXPECT_EQ(QStringLiteral("Cannot open file."), error.GetString());
    }
    EXPECT_TRUE(BoxesShown(TakeLog()).isEmpty());
}

// A file may give CControlPoints::kMaxImportedPoints points, and lines that give none (NUL bytes
// here) beside them; one point more, or a file longer than kMaxFileBytes, is refused with a box
// that names the file and the limit, and no point is kept.
TEST_F(DelimitedPointsFileTest, AFilePastThePointOrSizeLimitIsRefusedByName)
{
    int const limit = CControlPoints::kMaxImportedPoints;
    // Columns run from 0 to 2047 and then the row advances, so point 2049 lies at column 1, row 1,
    // and no two points share a place within the limit. The world position can be the same for all
    // of them, because no transform is fitted.
    auto const lines = [](int points, int nulLines) {
        std::string text;
        for (int i = 0; i < points; ++i)
            text += std::to_string(i % 2048) + "," + std::to_string(i / 2048) + ",1.5,2.5\n";
        // The constructor that takes a count keeps the NUL bytes; a string literal would end at
        // the first one. Such a line has content but no number, so it is ignored and does not use
        // up the point limit.
        for (int i = 0; i < nulLines; ++i)
            text += std::string(40, '\0') + "\n";
        return text;
    };
    CDelimitedPointsFile full(kCSV, CString(QString::fromStdString(Write("full.csv", lines(limit, 1000)))));
    ASSERT_TRUE(full.Load(CDocumentGeometry(2048, 1024, 72), *parent, false, false));
    EXPECT_EQ(limit, full.GetControlPointsCount());
    EXPECT_EQ(1000, full.GetIgnoredLinesCount());
    // Drops the warning about the 1000 ignored lines, so that the one box expected next belongs to
    // the refused file.
    TakeLog();

    // Exactly one point too many. As every line gives a point, the line named in the box is limit
    // + 1.
    CDelimitedPointsFile over(kCSV, CString(QString::fromStdString(Write("over.csv", lines(limit + 1, 0)))));
    EXPECT_FALSE(over.Load(CDocumentGeometry(2048, 1024, 72), *parent, false, false));
    EXPECT_EQ(0, over.GetControlPointsCount());
    QStringList boxes = BoxesShown(TakeLog());
    ASSERT_EQ(1, boxes.size());
    EXPECT_TRUE(boxes.front().simplified().contains(
        QStringLiteral("At line %1: \"over.csv\" gives more than %2 control points, the most a control-point file may give.")
            .arg(limit + 1)
            .arg(limit)))
        << boxes.front().toStdString();

    std::string const longPath = folder.File("long.csv");
    // Write returns the path, and resize_file stretches the file to one byte past the limit. It
    // begins with a good point, so the refusal must come from the length alone.
    std::filesystem::resize_file(Write("long.csv", "1,2,3,4\n"), CDelimitedPointsFile::kMaxFileBytes + 1);
    CDelimitedPointsFile tooLong(kCSV, CString(QString::fromStdString(longPath)));
    EXPECT_FALSE(tooLong.Load(CDocumentGeometry(2048, 1024, 72), *parent, false, false));
    EXPECT_EQ(0, tooLong.GetControlPointsCount());
    boxes = BoxesShown(TakeLog());
    ASSERT_EQ(1, boxes.size());
    EXPECT_TRUE(boxes.front().simplified().contains(
        QStringLiteral("\"long.csv\" is %1 bytes long; a control-point file may be at most %2 bytes long.")
            .arg(CDelimitedPointsFile::kMaxFileBytes + 1)
            .arg(CDelimitedPointsFile::kMaxFileBytes)))
        << boxes.front().toStdString();
}

TEST_F(DelimitedPointsFileTest, OnlyTheTwoTextFormatsAreDelimited)
{
    // The constructor itself refuses the format, before any Load.
    EXPECT_THROW(CDelimitedPointsFile(Common::Geo::eGeoreferenceFormatWorldFile, "a.tfw"),
                 Common::CExceptionUnknownEnum);
    // The entity types run from 0 to 3, so 4 is the first value outside them.
    EXPECT_THROW(CDelimitedPointsSchemaEntity(static_cast<CDelimitedPointsSchemaEntity::EEntityType>(4)),
                 Common::CExceptionUnknownEnum);
}

TEST_F(DelimitedPointsFileTest, CreateMakesTheKindTheFormatNeeds)
{
    struct Case
    {
        Common::Geo::EGeoreferenceFormat format;
        bool georeference;
    };
    // World files, RSF and GeoTIFF give a georeference, while the two text formats give control
    // points.
    for (Case const c :
         {Case{Common::Geo::eGeoreferenceFormatWorldFile, true},
          Case{Common::Geo::eGeoreferenceFormatRSF, true},
          Case{Common::Geo::eGeoreferenceFormatGeoTIFF, true}, Case{kCSV, false}, Case{kText, false}})
    {
        std::unique_ptr<CFormatFile> const file(CFormatFile::Create(c.format, "/maps/a"));
        // Checked together with the opposite cast below, so a file of the wrong kind, or of
        // neither, fails whichever way the case goes.
        EXPECT_EQ(c.georeference, dynamic_cast<CGeoreferenceFile*>(file.get()) != nullptr) << c.format;
        EXPECT_EQ(!c.georeference, dynamic_cast<CDelimitedPointsFile*>(file.get()) != nullptr) << c.format;
        EXPECT_EQ(c.format, file->GetFormat());
        EXPECT_TRUE(file->IsSynchronized());
    }
    EXPECT_THROW(CFormatFile::Create(static_cast<Common::Geo::EGeoreferenceFormat>(3), "/maps/a"),
                 Common::CException);
}

TEST(SchemaTest, IteratesTheFourColumnsInOrder)
{
    CDelimitedPointsFileSchema const schema;
    // The position is kept by the schema and not by the caller, so GetNext has nothing to give
    // until GetFirst has started an iteration. Two loops over one schema would therefore disturb
    // each other.
    EXPECT_EQ(nullptr, schema.GetNext()) << "no iteration active";
    std::vector<int> types;
    for (CDelimitedPointsSchemaEntity const* entity = schema.GetFirst(); entity; entity = schema.GetNext())
    {
        types.push_back(entity->GetEntityType());
        EXPECT_EQ(QMetaType::Double, entity->GetType());
        EXPECT_FALSE(entity->IsOptional());
    }
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), types);
    // Asking again after the end still gives null and does not start over.
    EXPECT_EQ(nullptr, schema.GetNext());
}

TEST(FileParserExceptionTest, NamesTheLineWhenKnown)
{
    CFileParserException const known("Bad value.", 12, Common::CException::eNormal, CEXCEPTION_LOCATION);
    EXPECT_EQ(QStringLiteral("At line 12:\nBad value."), known.GetString());
    // With an unknown line the prefix is left out entirely, and the text is the message as it was
    // passed in.
    CFileParserException const unknown("Bad value.", CFileParserException::kUnknownLine,
                                       Common::CException::eNormal, CEXCEPTION_LOCATION);
    EXPECT_EQ(QStringLiteral("Bad value."), unknown.GetString());
}

} // namespace
