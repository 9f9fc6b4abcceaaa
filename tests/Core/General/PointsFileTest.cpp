#include "Common/Code/General/CExceptionUnknownEnum.h"
#include "Common/Code/Photoshop/CDocumentGeometry.h"
#include "Core/General/CDelimitedPointsFile.h"
#include "Core/General/CFormatFile.h"
#include "Core/General/CGeoreferenceFile.h"
#include "Core/Geo/CDelimitedPointsFileSchema.h"
#include "Core/Geo/CFileParserException.h"
#include "FormatFileFixture.h"

#include <QDir>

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

constexpr auto kCSV = Common::Geo::eGeoreferenceFormatCommaDelimitedPoints;
constexpr auto kText = Common::Geo::eGeoreferenceFormatWhitespaceDelimitedPoints;

struct Point
{
    double column, row, x, y;
};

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

bool operator==(Point const& a, Point const& b)
{
    return a.column == b.column && a.row == b.row && a.x == b.x && a.y == b.y;
}

void PrintTo(Point const& p, std::ostream* out)
{
    *out << "(" << p.column << "," << p.row << " -> " << p.x << "," << p.y << ")";
}

class DelimitedPointsFileTest : public FormatFileFixture
{
};

TEST_F(DelimitedPointsFileTest, LinesGivePointsOrAreCounted)
{
    std::string const longLine = "1,2,3,4," + std::string(100 * 1024, '7') + "\n";
    struct Case
    {
        char const* name;
        Common::Geo::EGeoreferenceFormat format;
        std::string contents;
        std::vector<Point> points;
        int ignored;
        char const* box; // the warning shown, or null for none
    };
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
        EXPECT_TRUE(file.Load(CDocumentGeometry(100, 100, 72), *parent, false, false));
        EXPECT_EQ(c.points, PointsOf(file.GetControlPoints()));
        EXPECT_EQ(static_cast<int>(c.points.size()), file.GetControlPointsCount());
        EXPECT_EQ(c.ignored, file.GetIgnoredLinesCount());
        QStringList const boxes = BoxesShown(TakeLog());
        if (c.box)
        {
            ASSERT_EQ(1, boxes.size());
            EXPECT_TRUE(boxes.front().contains(QString::fromLatin1(c.box))) << boxes.front().toStdString();
        }
        else
        {
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
        }
    }
}

TEST_F(DelimitedPointsFileTest, EachLoadReplacesThePoints)
{
    CString const path(QString::fromStdString(Write("points.csv", "1,2,3,4\n")));
    CDelimitedPointsFile file(kCSV, path);
    ASSERT_TRUE(file.Load(CDocumentGeometry(10, 10, 72), *parent, true, false));
    ASSERT_TRUE(file.Load(CDocumentGeometry(10, 10, 72), *parent, true, false));
    EXPECT_EQ(1, file.GetControlPointsCount());
}

TEST_F(DelimitedPointsFileTest, AFolderWithANonAsciiNameOpens)
{
    std::filesystem::path const dir = std::filesystem::path(folder.Path()) / "Cartes \xC3\xA9t\xC3\xA9";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "points.csv", std::ios::binary) << "10,20,30,40\n";
    CDelimitedPointsFile file(kCSV, CString(QString::fromStdString((dir / "points.csv").string())));
    EXPECT_TRUE(file.Load(CDocumentGeometry(10, 10, 72), *parent, true, false));
    EXPECT_EQ((std::vector<Point>{{10, 20, 30, 40}}), PointsOf(file.GetControlPoints()));
}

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

TEST_F(DelimitedPointsFileTest, OnlyTheTwoTextFormatsAreDelimited)
{
    EXPECT_THROW(CDelimitedPointsFile(Common::Geo::eGeoreferenceFormatWorldFile, "a.tfw"),
                 Common::CExceptionUnknownEnum);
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
    for (Case const c :
         {Case{Common::Geo::eGeoreferenceFormatWorldFile, true},
          Case{Common::Geo::eGeoreferenceFormatRSF, true},
          Case{Common::Geo::eGeoreferenceFormatGeoTIFF, true}, Case{kCSV, false}, Case{kText, false}})
    {
        std::unique_ptr<CFormatFile> const file(CFormatFile::Create(c.format, "/maps/a"));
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
    EXPECT_EQ(nullptr, schema.GetNext()) << "no iteration active";
    std::vector<int> types;
    for (CDelimitedPointsSchemaEntity const* entity = schema.GetFirst(); entity; entity = schema.GetNext())
    {
        types.push_back(entity->GetEntityType());
        EXPECT_EQ(QMetaType::Double, entity->GetType());
        EXPECT_FALSE(entity->IsOptional());
    }
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), types);
    EXPECT_EQ(nullptr, schema.GetNext());
}

TEST(FileParserExceptionTest, NamesTheLineWhenKnown)
{
    CFileParserException const known("Bad value.", 12, Common::CException::eNormal, CEXCEPTION_LOCATION);
    EXPECT_EQ(QStringLiteral("At line 12:\nBad value."), known.GetString());
    CFileParserException const unknown("Bad value.", CFileParserException::kUnknownLine,
                                       Common::CException::eNormal, CEXCEPTION_LOCATION);
    EXPECT_EQ(QStringLiteral("Bad value."), unknown.GetString());
}

} // namespace
