/*
 * Checks the value types that describe a document's size, colour and rectangles, without any
 * editor behind them. The geometry tests cover the border outline and the A4 preset; the last test
 * covers equality of colour information and the rules for empty and joined rectangles.
 */
#include "Common/Code/Photoshop/CDocumentColorInfo.h"
#include "Common/Code/Photoshop/CDocumentGeometry.h"
#include "Common/Code/Photoshop/CFloatRect.h"
#include "Common/Code/Photoshop/CPSException.h"

#include <gtest/gtest.h>

#include <list>
#include <utility>
#include <vector>

namespace
{

using Common::CVertex;
using Common::Photoshop::CDocumentGeometry;

// Copies the points into pairs, which can be compared with a literal list.
std::vector<std::pair<double, double>> Outline(CDocumentGeometry const& geometry, bool cornersOnly)
{
    std::list<CVertex<double>> points;
    geometry.GetBoundingPoints(points, cornersOnly);
    std::vector<std::pair<double, double>> xy;
    for (auto const& p : points)
        xy.emplace_back(p.GetX(), p.GetY());
    return xy;
}

using Points = std::vector<std::pair<double, double>>;

TEST(DocumentGeometryTest, OutlineVisitsEveryBorderPixelClockwise)
{
    // The last pixel is at size minus one, so 3 by 2 ends at (2, 1). No pixel is repeated to close
    // the ring.
    EXPECT_EQ((Points{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}}), Outline(CDocumentGeometry(3, 2, 72), false));
    EXPECT_EQ((Points{{0, 0}, {2, 0}, {2, 1}, {0, 1}}), Outline(CDocumentGeometry(3, 2, 72), true));
    // One column: down the right side, back up the left, so pixels repeat.
    EXPECT_EQ((Points{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 2}, {0, 1}}), Outline(CDocumentGeometry(1, 4, 72), false));
    EXPECT_TRUE(Outline(CDocumentGeometry(0, 0, 72), false).empty());
    // With corners only, a size of 0 is not caught: 0 - 1 gives -1.
    EXPECT_EQ((Points{{0, 0}, {-1, 0}, {-1, -1}, {0, -1}}), Outline(CDocumentGeometry(0, 0, 72), true));

    std::list<CVertex<double>> kept = {CVertex<double>(9, 9)};
    CDocumentGeometry(2, 2, 72).GetBoundingPoints(kept, false);
    EXPECT_EQ(5u, kept.size()) << "appended, not cleared";
}

TEST(DocumentGeometryTest, A4PresetAtThePrintAndScreenResolutions)
{
    // A4 is 210 by 297 mm and fractions are dropped: 297 / 25.4 * 300 = 3507.87 becomes 3507, and
    // at 72 the height of 841.89 becomes 841.
    CDocumentGeometry const print(CDocumentGeometry::A4Preset, 300);
    EXPECT_EQ(2480, print.width);
    EXPECT_EQ(3507, print.height);
    EXPECT_EQ(300, print.resolution);
    CDocumentGeometry const screen("A4Preset", 72);
    EXPECT_EQ(595, screen.width);
    EXPECT_EQ(841, screen.height);
    EXPECT_NE(CDocumentGeometry(595, 841, 96), screen) << "resolution counts";
    EXPECT_EQ(CDocumentGeometry(595, 841, 72), screen);

    try
    {
        CDocumentGeometry const letter("LetterPreset", 300);
        ADD_FAILURE() << "made " << letter.width;
    }
    catch (Common::Photoshop::CPSException const& error)
    {
        EXPECT_EQ(static_cast<int32_t>('Parm'), error.GetErrorCode());
    }
    EXPECT_THROW(CDocumentGeometry(nullptr, 300), Common::Photoshop::CPSException);
}

TEST(DocumentGeometryTest, ColourInfoAndRectangles)
{
    using Common::Photoshop::CDocumentColorInfo;
    using Common::Photoshop::CFloatRect;
    EXPECT_EQ(CDocumentColorInfo(8, 'RGBC'), CDocumentColorInfo(8, 'RGBC'));
    EXPECT_NE(CDocumentColorInfo(16, 'RGBC'), CDocumentColorInfo(8, 'RGBC'));
    EXPECT_NE(CDocumentColorInfo(8, 'Gryc'), CDocumentColorInfo(8, 'RGBC'));

    // The fields run top, left, bottom, right.
    EXPECT_TRUE(CFloatRect::IsEmpty(FloatRect{0, 5, 10, 5})) << "left equals right";
    EXPECT_TRUE(CFloatRect::IsEmpty(FloatRect{10, 0, 5, 10})) << "top below bottom";
    EXPECT_FALSE(CFloatRect::IsEmpty(FloatRect{0, 0, 1, 1}));
    EXPECT_TRUE(CFloatRect::IsEmpty(CFloatRect()));
    // An empty rectangle still takes part in the union: its zeros pull the top and left from 10
    // down to 0.
    FloatRect const u = CFloatRect::Union(FloatRect{10, 10, 20, 20}, CFloatRect());
    EXPECT_EQ(0.0, u.top);
    EXPECT_EQ(0.0, u.left);
    EXPECT_EQ(20.0, u.bottom);
    EXPECT_EQ(20.0, u.right);
}

} // namespace
