/*
 * Runs the window helpers SelectFrontDocumentWindow, ClickMiddleTitleBar and FakeMouseClick and
 * reads their effect back from two process-wide singletons. CWindowModel tells which window is
 * active, and CMouseEventLog holds the mouse events that were posted. Because both outlive a
 * single test, the fixture empties them before each one, and the outcome of a test then depends on
 * nothing but the windows it makes itself.
 */
#include "Common/Code/Utilities/MacWindowFunctions.h"

#include "Platform/CarbonUI/CMouseEventLog.h"
#include "Platform/CarbonUI/CWindowModel.h"

#include <gtest/gtest.h>

using CarbonUI::CMouseEventLog;
using CarbonUI::CWindowModel;

namespace
{

class MacWindowFunctions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CWindowModel::Instance().Reset();
        CMouseEventLog::Instance().Clear();
    }
    void TearDown() override { CWindowModel::Instance().Reset(); }

    // Windows are created in front of each other: the last one made is frontmost.
    WindowRef Visible(WindowClass windowClass)
    {
        // A Carbon Rect lists top, left, bottom, right, so this window spans x 50 to 251. The
        // width of 201 is odd, and half of it is cut to 100 by integer division.
        WindowRef window = CWindowModel::Instance().NewWindow(windowClass, kWindowNoAttributes, {100, 50, 300, 251});
        ShowWindow(window);
        return window;
    }
};

} // namespace

TEST_F(MacWindowFunctions, SelectFrontDocumentWindowPrefersAModalWindowInFront)
{
    WindowRef document = Visible(kDocumentWindowClass);
    WindowRef modal = Visible(kMovableModalWindowClass);
    ASSERT_EQ(FrontWindow(), modal);
    SelectFrontDocumentWindow();
    EXPECT_EQ(CWindowModel::Instance().ActiveWindow(), modal);

    // With the document in front, a modal window behind it is not chosen.
    SelectWindow(document);
    SelectFrontDocumentWindow();
    EXPECT_EQ(CWindowModel::Instance().ActiveWindow(), document);
}

TEST_F(MacWindowFunctions, SelectFrontDocumentWindowSkipsFloatingAndIgnoresOtherClasses)
{
    WindowRef document = Visible(kDocumentWindowClass);
    Visible(kFloatingWindowClass);
    SelectFrontDocumentWindow();
    EXPECT_EQ(CWindowModel::Instance().ActiveWindow(), document);

    CWindowModel::Instance().Reset();
    WindowRef utility = Visible(kPlainWindowClass);
    SelectFrontDocumentWindow();
    // Just the plain window is ruled out here; which window is active instead, if any, is left
    // open.
    EXPECT_NE(CWindowModel::Instance().ActiveWindow(), utility);
}

TEST_F(MacWindowFunctions, SelectFrontDocumentWindowWithNoWindowDoesNothing)
{
    SelectFrontDocumentWindow();
    EXPECT_EQ(CWindowModel::Instance().ActiveWindow(), nullptr);
}

TEST_F(MacWindowFunctions, ClickMiddleTitleBarPressesAndReleasesAtItsCentre)
{
    WindowRef window = Visible(kDocumentWindowClass);
    Rect bar = {};
    ASSERT_EQ(GetWindowBounds(window, kWindowTitleBarRgn, &bar), noErr);

    EXPECT_EQ(ClickMiddleTitleBar(window), noErr);
    auto const& records = CMouseEventLog::Instance().Records();
    ASSERT_EQ(records.size(), 2u);
    // The expected centre halves the extent first and adds the edge afterwards, all in integers,
    // so an odd extent rounds towards the left or top edge.
    EXPECT_EQ(records[0].point.x, bar.left + (bar.right - bar.left) / 2);
    EXPECT_EQ(records[0].point.y, bar.top + (bar.bottom - bar.top) / 2);
    EXPECT_TRUE(records[0].buttonDown);
    EXPECT_FALSE(records[1].buttonDown);
    EXPECT_FALSE(records[0].movesCursor);
}

TEST_F(MacWindowFunctions, ClickMiddleTitleBarOfADeadWindowReturnsItsErrorAndClicksNothing)
{
    WindowRef window = Visible(kDocumentWindowClass);
    // The reference is used after disposal on purpose: the bounds lookup has to fail before any
    // mouse event is posted.
    DisposeWindow(window);
    EXPECT_EQ(ClickMiddleTitleBar(window), errInvalidWindowRef);
    EXPECT_TRUE(CMouseEventLog::Instance().Records().empty());
}

TEST_F(MacWindowFunctions, FakeMouseClickPostsAtThePoint)
{
    FakeMouseClick(17, -4);
    auto const& records = CMouseEventLog::Instance().Records();
    ASSERT_EQ(records.size(), 2u);
    // The point is read from the release and the button count from the press, so both records are
    // looked at. The negative y must arrive unclamped.
    EXPECT_EQ(records[1].point.x, 17);
    EXPECT_EQ(records[1].point.y, -4);
    EXPECT_EQ(records[0].buttonCount, 1u);
}
