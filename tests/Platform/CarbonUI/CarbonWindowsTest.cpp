/*
 * Tests windows, their events and posted mouse events against three shared models for windows,
 * events and the mouse log. Window calls such as ShowWindow and DisposeWindow send events to the
 * window's handlers and then to the application's. A recording handler logs what it receives and
 * uses its user data to decide whether the event goes on, so the log shows the order of delivery.
 * The fixture clears the models and the log before and after a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/CarbonUI/CEventModel.h"
#include "Platform/CarbonUI/CMouseEventLog.h"
#include "Platform/CarbonUI/CWindowModel.h"
#include "Platform/CarbonUI/CarbonEvents.h"
#include "Platform/CarbonUI/CarbonWindows.h"
#include "Platform/CarbonUI/CoreGraphicsEvents.h"

namespace
{

// One delivery: the handler's user data, the event kind and the window the event was about.
struct Seen
{
    std::string who;
    UInt32 kind;
    WindowRef window;
};

std::vector<Seen>& Log()
{
    static std::vector<Seen> log;
    return log;
}

WindowRef DirectObject(EventRef event)
{
    // Stays null when the event carries no window.
    WindowRef window = nullptr;
    GetEventParameter(event, kEventParamDirectObject, typeWindowRef, nullptr, sizeof window, nullptr, &window);
    return window;
}

// Records the event, then answers what its user data says: "pass", "next" (hand on at once) or "stop".
OSStatus Recorder(EventHandlerCallRef call, EventRef event, void* data)
{
    auto const* how = static_cast<char const*>(data);
    // Logged before the event is handed on, so a "next" handler comes ahead of the handlers it
    // calls.
    Log().push_back({how, GetEventKind(event), DirectObject(event)});
    if (std::string(how).rfind("next", 0) == 0)
        return CallNextEventHandler(call, event);
    if (std::string(how).rfind("stop", 0) == 0)
        return noErr;
    return eventNotHandledErr;
}

class CarbonWindowsTest : public testing::Test
{
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        CarbonUI::CWindowModel::Instance().Reset();
        CarbonUI::CEventModel::Instance().Reset();
        CarbonUI::CMouseEventLog::Instance().Clear();
        // Cleared last, so that events sent while the models are being reset would not remain in
        // the log.
        Log().clear();
    }

    // Makes a hidden document window 300 wide and 300 high. With left at 40 the content runs from
    // 40 to 340; the cast is needed because the sum is an int and braces forbid narrowing.
    static WindowRef NewDocument(short left = 100)
    {
        Rect const content = {100, left, 400, static_cast<short>(left + 300)};
        WindowRef window = nullptr;
        EXPECT_EQ(noErr, CreateNewWindow(kDocumentWindowClass, kWindowStandardDocumentAttributes, &content, &window));
        return window;
    }

    static std::vector<WindowRef> List()
    {
        std::vector<WindowRef> windows;
        for (WindowRef w = GetWindowList(); w != nullptr; w = GetNextWindow(w))
            windows.push_back(w);
        return windows;
    }

    static void Install(EventTargetRef target, UInt32 kind, char const* how)
    {
        EventTypeSpec const spec = {kEventClassWindow, kind};
        // The user data is read when an event arrives, so how must outlive the handler; callers
        // pass literals.
        ASSERT_EQ(noErr, InstallEventHandler(target, NewEventHandlerUPP(Recorder), 1, &spec, const_cast<char*>(how), nullptr));
    }
};

TEST_F(CarbonWindowsTest, ListRunsFrontToBackAndFrontWindowSkipsHiddenAndFloating)
{
    WindowRef const a = NewDocument();
    WindowRef const b = NewDocument();
    Rect const small = {10, 10, 50, 50};
    WindowRef palette = nullptr;
    ASSERT_EQ(noErr, CreateNewWindow(kFloatingWindowClass, kWindowStandardFloatingAttributes, &small, &palette));

    // New windows go to the front, so the list runs opposite to creation, and hidden windows are
    // in it.
    EXPECT_EQ((std::vector<WindowRef>{palette, b, a}), List());
    EXPECT_EQ(nullptr, FrontWindow()) << "new windows are invisible";

    ShowWindow(a);
    ShowWindow(palette);
    // The palette is ahead of a and visible. The second call passes over it because it floats, and
    // over b because it is hidden.
    EXPECT_EQ(palette, FrontWindow());
    EXPECT_EQ(a, FrontNonFloatingWindow());

    // Selecting moves a in front of the floating palette as well and makes it the active window.
    SelectWindow(a);
    EXPECT_EQ((std::vector<WindowRef>{a, palette, b}), List());
    EXPECT_EQ(a, CarbonUI::CWindowModel::Instance().ActiveWindow());
}

TEST_F(CarbonWindowsTest, ClassAttributesAndBoundsOfLiveWindowsOnly)
{
    WindowRef const a = NewDocument(40);
    WindowClass windowClass = 0;
    WindowAttributes attributes = 0;
    ASSERT_EQ(noErr, GetWindowClass(a, &windowClass));
    ASSERT_EQ(noErr, GetWindowAttributes(a, &attributes));
    // Plain numbers are compared here, so a change to the values of the named constants would show
    // up.
    EXPECT_EQ(6u, windowClass);
    EXPECT_EQ(0x1Fu, attributes);

    Rect title = {};
    // The content starts at 100 and the title bar lies above it, from 78 to 100. The structure
    // region joins the two and runs from 78 to 400.
    ASSERT_EQ(noErr, GetWindowBounds(a, kWindowTitleBarRgn, &title));
    EXPECT_EQ(78, title.top);
    EXPECT_EQ(40, title.left);
    EXPECT_EQ(100, title.bottom);
    EXPECT_EQ(340, title.right);
    Rect structure = {};
    ASSERT_EQ(noErr, GetWindowBounds(a, kWindowStructureRgn, &structure));
    EXPECT_EQ(78, structure.top);
    EXPECT_EQ(400, structure.bottom);
    EXPECT_EQ(errWindowRegionCodeInvalid, GetWindowBounds(a, 7, &title));

    // From here on a is a stale reference, and the calls have to recognise it and answer with an
    // error, false or null.
    DisposeWindow(a);
    EXPECT_EQ(errInvalidWindowRef, GetWindowClass(a, &windowClass));
    EXPECT_EQ(errInvalidWindowRef, GetWindowBounds(a, kWindowTitleBarRgn, &title));
    EXPECT_FALSE(IsWindowVisible(a));
    EXPECT_EQ(nullptr, GetWindowEventTarget(a));
    EXPECT_EQ(nullptr, GetWindowList());
}

TEST_F(CarbonWindowsTest, WindowEventsReachTheWindowNewestFirstThenTheApplication)
{
    WindowRef const a = NewDocument();
    // Installed first but heard last, because the window's own handlers come before the
    // application's.
    Install(GetApplicationEventTarget(), kEventWindowShown, "pass:application");
    Install(GetWindowEventTarget(a), kEventWindowShown, "pass:older");
    Install(GetWindowEventTarget(a), kEventWindowShown, "pass:newer");
    Install(GetWindowEventTarget(a), kEventWindowHidden, "pass:hidden");

    ShowWindow(a);
    ShowWindow(a); // already visible: no second event
    // Three entries also show that the handler for the hidden event was not called.
    ASSERT_EQ(3u, Log().size());
    EXPECT_EQ("pass:newer", Log()[0].who);
    EXPECT_EQ("pass:older", Log()[1].who);
    EXPECT_EQ("pass:application", Log()[2].who);
    // The event still names the window when it reaches the application.
    EXPECT_EQ(a, Log()[2].window);
    EXPECT_EQ(static_cast<UInt32>(kEventWindowShown), Log()[2].kind);
}

TEST_F(CarbonWindowsTest, CallNextRunsTheRestOnceAndAHandledEventStops)
{
    WindowRef const a = NewDocument();
    // The "next" handler is installed last and so runs first. It calls the "stop" handler itself
    // and returns that handler's noErr, so the event counts as handled, "stop" is not run a second
    // time and the application hears nothing.
    Install(GetApplicationEventTarget(), kEventWindowActivated, "pass:application");
    Install(GetWindowEventTarget(a), kEventWindowActivated, "stop:window");
    Install(GetWindowEventTarget(a), kEventWindowActivated, "next:window");

    SelectWindow(a);
    ASSERT_EQ(2u, Log().size()) << "the stopping handler keeps the event from the application";
    EXPECT_EQ("next:window", Log()[0].who);
    EXPECT_EQ("stop:window", Log()[1].who);
}

TEST_F(CarbonWindowsTest, DisposingSendsClosedAndDropsTheWindowsHandlers)
{
    WindowRef const a = NewDocument();
    Install(GetWindowEventTarget(a), kEventWindowClosed, "pass:closed");
    Install(GetApplicationEventTarget(), kEventWindowClosed, "pass:application");
    EXPECT_EQ(1u, CarbonUI::CEventModel::Instance().HandlerCount(GetWindowEventTarget(a)));

    // The closed event goes out while the window's handlers are still installed; they are dropped
    // after it.
    DisposeWindow(a);
    ASSERT_EQ(2u, Log().size());
    EXPECT_EQ(a, Log()[0].window);
    EXPECT_EQ("pass:application", Log()[1].who);
    // The application's handler is not tied to the window and survives it.
    EXPECT_EQ(1u, CarbonUI::CEventModel::Instance().HandlerCount(GetApplicationEventTarget()));
}

TEST_F(CarbonWindowsTest, EventParametersAreTypedAndBounded)
{
    EventRef event = nullptr;
    ASSERT_EQ(noErr, CreateEvent(nullptr, kEventClassMouse, kEventMouseMoved, 0.0, 0, &event));
    // Vertical comes first in a Point, so v is 12 and h is 34.
    Point const where = {12, 34};
    ASSERT_EQ(noErr, SetEventParameter(event, kEventParamMouseLocation, typeQDPoint, sizeof where, &where));

    Point read = {};
    EventParamType type = 0;
    ByteCount size = 0;
    EXPECT_EQ(noErr, GetEventParameter(event, kEventParamMouseLocation, typeQDPoint, &type, sizeof read, &size, &read));
    EXPECT_EQ(34, read.h);
    EXPECT_EQ(sizeof where, size);
    WindowRef window = nullptr;
    // The parameter exists but has another type, which is a different error from one that was
    // never set, as in the last read below.
    EXPECT_EQ(errAECoercionFail, GetEventParameter(event, kEventParamMouseLocation, typeWindowRef, nullptr, sizeof window, nullptr, &window));
    // A short has 2 bytes and the stored point 4, so the read is refused instead of being cut off.
    short half = 0;
    EXPECT_EQ(paramErr, GetEventParameter(event, kEventParamMouseLocation, typeQDPoint, nullptr, sizeof half, nullptr, &half));
    EXPECT_EQ(eventParameterNotFoundErr, GetEventParameter(event, kEventParamDirectObject, typeWindowRef, nullptr, sizeof window, nullptr, &window));
    ReleaseEvent(event);
    EXPECT_EQ(0u, GetEventKind(event)) << "a released event is not read";
}

TEST_F(CarbonWindowsTest, PostedMouseEventsAreRecorded)
{
    // The arguments after the point are whether the cursor moves, the number of buttons, and the
    // state of the first button, so this is a press and the next call a release.
    EXPECT_EQ(kCGErrorSuccess, CGPostMouseEvent(CGPoint{250.0, 89.0}, 0, 1, 1));
    EXPECT_EQ(kCGErrorSuccess, CGPostMouseEvent(CGPoint{250.0, 89.0}, 0, 2, 0, 0u));
    // With no buttons the call is refused and adds no record, which is why the log holds two.
    EXPECT_EQ(kCGErrorIllegalArgument, CGPostMouseEvent(CGPoint{0.0, 0.0}, 0, 0, 1));
    auto const& records = CarbonUI::CMouseEventLog::Instance().Records();
    ASSERT_EQ(2u, records.size());
    EXPECT_TRUE(records[0].buttonDown);
    EXPECT_FALSE(records[0].movesCursor);
    EXPECT_FALSE(records[1].buttonDown);
    EXPECT_DOUBLE_EQ(89.0, records[1].point.y);
}

} // namespace
