/*
 * Drives an editor's documents through a Carbon window model and checks which windows are tracked
 * as document windows, in what order, and which one counts as topmost. Opening, activating, hiding
 * and closing go through the editor or its window layer; window events carry the change to the
 * installed handlers, and the assertions read DocumentList and the functions around it. The window
 * model, event model, mouse log and handlers are shared by the whole process, so the fixture
 * resets them and installs the handlers again before a test opens its first document.
 */
#include "Common/Code/Photoshop/CPhotoshopWindowsM.h"
#include "Common/Code/Photoshop/PhotoshopDocumentWindows.h"
#include "Host/Documents/CHostDocumentWindows.h"
#include "Host/Editor/CHostEditor.h"
#include "Platform/CarbonUI/CEventModel.h"
#include "Platform/CarbonUI/CMouseEventLog.h"
#include "Platform/CarbonUI/CWindowModel.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

namespace PS = Common::Photoshop;
using Host::CHostDocument;

// The editor opens and closes document windows; the tracking learns of them from window events.
class DocumentWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CarbonUI::CWindowModel::Instance().Reset();
        CarbonUI::CEventModel::Instance().Reset();
        CarbonUI::CMouseEventLog::Instance().Clear();
        // Installing a second time adds no handler, so the old installation has to be forgotten
        // before the install below can take effect on the emptied event model.
        PS::ResetDocumentsEventsHandlers();
        PS::InstallDocumentsEventsHandlers();
    }
    void TearDown() override
    {
        PS::ResetDocumentsEventsHandlers();
        CarbonUI::CWindowModel::Instance().Reset();
        CarbonUI::CEventModel::Instance().Reset();
    }

    int32_t Open(char const* title)
    {
        CHostDocument document;
        document.title = title;
        document.width = 400;
        document.height = 300;
        return engine.Documents().Open(document);
    }

    GrafPort* Top(int& count)
    {
        GrafPort* top = nullptr;
        PS::FindTopPSDocWnd(top, count);
        return top;
    }

    Host::CHostEditor engine;
    // Built from engine's documents, so engine has to be declared first: members are constructed
    // in declaration order and destroyed in reverse.
    Host::CHostDocumentWindows windows{engine.Documents()};
};

TEST_F(DocumentWindowsTest, ActivatingABThenAAgainPutsAOnTop)
{
    int32_t const a = Open("A");
    int32_t const b = Open("B");
    WindowRef const windowA = windows.WindowOf(a);
    WindowRef const windowB = windows.WindowOf(b);
    engine.Documents().Activate(a);
    engine.Documents().Activate(b);
    engine.Documents().Activate(a);
    // The list runs from bottom to top: activating a window that is already tracked moves it to
    // the end instead of adding it twice.
    EXPECT_EQ((std::vector<OpaqueWindowPtr*>{windowB, windowA}), PS::DocumentList);

    int count = 0;
    EXPECT_EQ(windowA, Top(count));
    EXPECT_EQ(2, count);
    EXPECT_EQ(2, PS::CPhotoshopWindowsM::GetDocumentsCount());
}

TEST_F(DocumentWindowsTest, HidingTheTopWindowLowersTheCountAndUncoversThePreviousOne)
{
    int32_t const a = Open("A");
    int32_t const b = Open("B");
    int count = 0;
    GrafPort* top = Top(count);
    // Records the present top window and count as the state that later change checks compare with;
    // the check straight after it therefore reports no change.
    PS::UpdatePSDocViewWndHierarchy(top, count);
    EXPECT_FALSE(PS::IsPSDocViewWndHierarchyChanged(top, count));

    windows.Hide(b);
    EXPECT_EQ(windows.WindowOf(a), Top(count));
    EXPECT_EQ(1, count);
    EXPECT_EQ(2u, PS::DocumentList.size()) << "a hidden window stays tracked";
    // top was read before the hide, while count is already 1. The call reports the change and also
    // writes the new top window, A's, back through top.
    EXPECT_TRUE(PS::IsPSDocViewWndHierarchyChanged(top, count));
    EXPECT_EQ(windows.WindowOf(a), top);
    EXPECT_EQ(2, PS::CPhotoshopWindowsM::GetDocumentsCount()) << "the window list counts hidden ones too";

    windows.Hide(a);
    EXPECT_EQ(nullptr, Top(count));
    EXPECT_EQ(0, count);
    // B was never dropped from the list while hidden, so showing it is enough to make it the top
    // window again.
    windows.Show(b);
    EXPECT_EQ(windows.WindowOf(b), Top(count));
}

TEST_F(DocumentWindowsTest, ClosedWindowsLeaveAndOnlyDocumentWindowsAreTracked)
{
    int32_t const a = Open("A");
    int32_t const b = Open("B");
    engine.Documents().Close(b);
    EXPECT_EQ((std::vector<OpaqueWindowPtr*>{windows.WindowOf(a)}), PS::DocumentList);

    Rect const bounds = {50, 50, 250, 250};
    struct Case
    {
        WindowClass windowClass;
        WindowAttributes attributes;
    };
    // Each case misses being a document window in one way: a floating class, a modal class, or the
    // document class without the resizable attribute. The windows are really shown, so the shown
    // event occurs and the filter has to turn them away.
    for (Case const c : {Case{kFloatingWindowClass, kWindowStandardDocumentAttributes}, Case{kMovableModalWindowClass, 0},
                         Case{kDocumentWindowClass, kWindowStandardDocumentAttributes & ~kWindowResizableAttribute}})
    {
        WindowRef other = nullptr;
        ASSERT_EQ(noErr, CreateNewWindow(c.windowClass, c.attributes, &bounds, &other));
        ShowWindow(other);
        EXPECT_FALSE(PS::CPhotoshopWindowsM::IsWindowDocument(other));
    }
    EXPECT_EQ(1u, PS::DocumentList.size());
    EXPECT_FALSE(PS::CPhotoshopWindowsM::IsWindowDocument(nullptr));
}

TEST_F(DocumentWindowsTest, ASecondShownEventNeitherAddsTheWindowNorItsHandlersAgain)
{
    int32_t const a = Open("A");
    WindowRef const window = windows.WindowOf(a);
    std::size_t const handlers = CarbonUI::CEventModel::Instance().HandlerCount(GetWindowEventTarget(window));
    EXPECT_EQ(3u, handlers);
    CarbonUI::CEventModel::Instance().SendWindowEvent(window, kEventWindowShown);
    EXPECT_EQ(1u, PS::DocumentList.size());
    EXPECT_EQ(handlers, CarbonUI::CEventModel::Instance().HandlerCount(GetWindowEventTarget(window)));
    PS::InstallDocumentsEventsHandlers();
    EXPECT_EQ(1u, CarbonUI::CEventModel::Instance().HandlerCount(GetApplicationEventTarget())) << "installed once";
}

TEST_F(DocumentWindowsTest, WindowsShownBeforeTheInstallationAreNotTracked)
{
    PS::ResetDocumentsEventsHandlers();
    // Also removes the handler on the application target, so the shown event of "early" finds no
    // listener. Installing later does not search for windows that are already open.
    CarbonUI::CEventModel::Instance().Reset();
    Open("early");
    PS::InstallDocumentsEventsHandlers();
    Open("late");
    EXPECT_EQ(1u, PS::DocumentList.size());
}

TEST_F(DocumentWindowsTest, ClickingTheMiddleOfTheTitleBar)
{
    int32_t const a = Open("A");
    WindowRef const window = windows.WindowOf(a);
    // A Rect is top, left, bottom, right: the content spans x 11 to 110, 99 wide, and starts at y
    // 100 with the 22 high title bar above it from 78. Integer halves give x 11 + 49 = 60 and y 78
    // + 11 = 89.
    Rect const content = {100, 11, 300, 110};
    SetWindowBounds(window, kWindowContentRgn, &content);
    EXPECT_EQ(noErr, PS::ClickMiddleTitleBar(window));
    auto const& posted = CarbonUI::CMouseEventLog::Instance().Records();
    ASSERT_EQ(2u, posted.size());
    EXPECT_DOUBLE_EQ(60.0, posted[0].point.x) << "11 + 99 / 2";
    EXPECT_DOUBLE_EQ(89.0, posted[0].point.y) << "78 + 22 / 2";
    EXPECT_TRUE(posted[0].buttonDown);
    EXPECT_FALSE(posted[1].buttonDown);
    EXPECT_FALSE(posted[0].movesCursor);

    engine.Documents().Close(a);
    EXPECT_EQ(errInvalidWindowRef, PS::ClickMiddleTitleBar(window));
    EXPECT_EQ(2u, posted.size()) << "nothing posted";
}

} // namespace
