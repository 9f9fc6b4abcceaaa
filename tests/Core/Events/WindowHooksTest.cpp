/*
 * Drives the product's low-level hooks with made-up Carbon events and checks what comes out. The
 * hooks turn window, key and menu events into dispatcher events, which Announcements records as
 * text, or into calls of a menu listener and a palette picker, which write to two file-wide
 * variables. WindowHooksTest installs the hooks, MenuCommandHookTest adds a small menu bar of its
 * own, and MenuBarHooksTest works on the Edit menu of the editor's commands. Hooks, callbacks and
 * menus are held outside the test objects, so the TearDown methods have to take them back.
 */
#include "EventsFixture.h"

#include "Core/Events/CApplicationEventHandler.h"
#include "Core/Events/CLowLevelEventHandler.h"
#include "Core/Events/CLowLevelEventsHooks.h"
#include "Core/Events/CMainPaletteEventHandler.h"
#include "Core/Events/CUndoRedoEventHandler.h"
#include "Common/Code/GUI/CResponder.h"
#include "Platform/CarbonUI/CEventModel.h"
#include "Platform/CarbonUI/CMenuModel.h"
#include "Platform/CarbonUI/CMouseEventLog.h"
#include "Host/Documents/CHostDocumentWindows.h"
#include "Host/Editor/CEditorCommands.h"

#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using namespace ORV::Core::Events;

// Records what it hears as text, in order of arrival. It is registered once, through its
// CApplicationEventHandler base, and the dispatcher still delivers the events of the other three
// interfaces to it.
class Announcements : public CApplicationEventHandler, public CLowLevelEventHandler, public CMainPaletteEventHandler,
                      public CUndoRedoEventHandler
{
public:
    void OnUndoRedo() override
    {
        // Throws before recording, so a failed call leaves no entry in heard.
        if (failUndoRedo)
            throw std::runtime_error("the history is gone");
        heard.push_back("undo or redo");
    }
    void OnPalettesToggled() override { heard.push_back("palettes toggled"); }
    void OnIdleEvent() override { heard.push_back("idle"); }
    void OnKeyDown(int const& code) override { heard.push_back("key down " + std::to_string(code)); }
    void OnKeyUp(int const& code) override { heard.push_back("key up " + std::to_string(code)); }
    void OnDocumentCreated(int const& id) override { heard.push_back("new " + std::to_string(id)); }
    void OnDocumentOpened(int const& id) override { heard.push_back("opened " + std::to_string(id)); }

    std::vector<std::string> heard;
    bool failUndoRedo = false;
};

class WindowHooksTest : public EventsFixture
{
protected:
    // The hooks are installed last, when the suites and the receiver are ready for what they
    // announce.
    void SetUp() override
    {
        EventsFixture::SetUp();
        Common::Events::CEventDispatcher::RegisterEventHandler(static_cast<CApplicationEventHandler*>(&announcements), false);
        CLowLevelEventsHooks::Install();
    }

    // Undoes SetUp in reverse: no hook can fire once the receiver is unregistered, and the
    // receiver is gone before the base destroys the dispatcher. Unregistering uses the same base
    // pointer as registering, since the address of each base within the object can differ.
    void TearDown() override
    {
        CLowLevelEventsHooks::Remove();
        Common::Events::CEventDispatcher::UnregisterEventHandler(static_cast<CApplicationEventHandler*>(&announcements));
        EventsFixture::TearDown();
    }

    // Opens the document in the editor only; unlike OpenDocument of the base fixture it adds
    // nothing to the product's document list.
    int32_t Open(std::string const& path)
    {
        Host::CHostDocument document;
        document.title = "map.tif";
        document.path = path;
        document.width = 40;
        document.height = 30;
        return engine.Documents().Open(document);
    }

    Announcements announcements;
    Host::CHostDocumentWindows windows{engine.Documents()};
};

// A document with a file on disk is announced as opened, one without as new. The file can stay
// empty, as it only has to exist. Hiding and showing the saved document must add no third entry,
// and a null window has the id 0.
TEST_F(WindowHooksTest, AShownDocumentWindowIsAnnouncedOnce)
{
    QTemporaryDir const folder;
    QFile file(folder.filePath("map.tif"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    int32_t const saved = Open(file.fileName().toStdString());
    int32_t const fresh = Open("");
    windows.Hide(saved);
    windows.Show(saved);
    EXPECT_EQ(announcements.heard, (std::vector<std::string>{"opened " + std::to_string(saved), "new " + std::to_string(fresh)}));
    EXPECT_EQ(CLowLevelEventsHooks::GetDocumentID(windows.WindowOf(saved)), saved);
    EXPECT_EQ(CLowLevelEventsHooks::GetDocumentID(windows.WindowOf(fresh)), fresh);
    EXPECT_EQ(CLowLevelEventsHooks::GetDocumentID(nullptr), 0);
}

// Closing must drop the window from the hooks' records although the event carries no window
// parameter. The lookup then gives 0, and the next showing counts as a first one.
TEST_F(WindowHooksTest, AClosedWindowIsForgottenEvenWhenItCannotBeRead)
{
    int32_t const id = Open("");
    WindowRef const window = windows.WindowOf(id);
    ASSERT_EQ(CLowLevelEventsHooks::GetDocumentID(window), id);
    // A window-closed event without its window: the entry still goes.
    EventRef event = nullptr;
    ASSERT_EQ(CreateEvent(nullptr, kEventClassWindow, kEventWindowClosed, 0, 0, &event), noErr);
    SendEventToEventTarget(event, GetWindowEventTarget(window));
    ReleaseEvent(event);
    EXPECT_EQ(CLowLevelEventsHooks::GetDocumentID(window), 0);
    // Shown again, the window gets its hooks and its announcement again.
    announcements.heard.clear();
    windows.Hide(id);
    windows.Show(id);
    EXPECT_EQ(announcements.heard, (std::vector<std::string>{"new " + std::to_string(id)}));
    EXPECT_EQ(CLowLevelEventsHooks::GetDocumentID(window), id);
}

// The caller owns the event and must release it. Only the character and the modifiers are set, no
// key code, and the test that listens for keys expects the code 0.
EventRef KeyEvent(UInt32 kind, char character, UInt32 modifiers)
{
    EventRef event = nullptr;
    CreateEvent(nullptr, kEventClassKeyboard, kind, 0, 0, &event);
    SetEventParameter(event, kEventParamKeyMacCharCodes, typeChar, sizeof character, &character);
    SetEventParameter(event, kEventParamKeyModifiers, typeUInt32, sizeof modifiers, &modifiers);
    return event;
}

// Pins which keystrokes count. '5' does so only with a modifier, 'c' only without the command key,
// and command with 'c' or 'v' is left out in either letter case. 0x1b alone and 0x0d with command,
// the ASCII escape and carriage return, do not count. A tab does, and it is the one case
// IsTABKeyStroke accepts.
TEST_F(WindowHooksTest, KeystrokesThatMayChangeTheDocument)
{
    struct Case
    {
        char character;
        UInt32 modifiers;
        bool synchronizing;
    } const cases[] = {
        {'5', 0, false}, {'5', shiftKey, true}, {'5', cmdKey, true}, {'c', cmdKey, false}, {'C', cmdKey, false}, {'c', 0, true},
        {'v', cmdKey, false}, {'V', cmdKey, false}, {'z', cmdKey, true}, {0x1b, 0, false}, {0x0d, cmdKey, false}, {'\t', 0, true},
    };
    for (Case const& test : cases)
    {
        EventRef const event = KeyEvent(kEventRawKeyDown, test.character, test.modifiers);
        EXPECT_EQ(CLowLevelEventsHooks::IsKeyStrokeSynchronization(event), test.synchronizing) << int(test.character) << " " << test.modifiers;
        EXPECT_EQ(CLowLevelEventsHooks::IsTABKeyStroke(event), test.character == '\t');
        ReleaseEvent(event);
    }
    // An event of another class has to be turned down, not read as a key.
    EventRef mouse = nullptr;
    CreateEvent(nullptr, kEventClassMouse, kEventMouseDown, 0, 0, &mouse);
    EXPECT_FALSE(CLowLevelEventsHooks::IsKeyStrokeSynchronization(mouse));
    ReleaseEvent(mouse);
}

// Command-Z passes the keystroke test, and both its press and its release give two entries: an
// idle event, then the key event. The '5' without modifiers fails the test, so four events sent
// leave four entries, all from the 'z'.
TEST_F(WindowHooksTest, KeysInADocumentWindowBecomeLowLevelEvents)
{
    Host::CHostDocument record;
    record.title = "map.tif";
    int32_t const id = Host::CDocumentEvents::OpenDocument(engine, record, Host::CDocumentContent::Blank(8, 8, 72, Host::CHostDocument::kModeRGB, 8), "Open");
    ASSERT_NE(windows.WindowOf(id), nullptr);
    announcements.heard.clear();
    for (auto const& [character, modifiers] : {std::pair<char, UInt32>{'z', cmdKey}, std::pair<char, UInt32>{'5', 0}})
        for (UInt32 kind : {UInt32(kEventRawKeyDown), UInt32(kEventRawKeyUp)})
        {
            EventRef const event = KeyEvent(kind, character, modifiers);
            SendEventToEventTarget(event, GetWindowEventTarget(windows.WindowOf(id)));
            ReleaseEvent(event);
        }
    // A bare digit (an opacity shortcut) changes no history: nothing for it.
    EXPECT_EQ(announcements.heard, (std::vector<std::string>{"idle", "key down 0", "idle", "key up 0"}));
}

// A window of another kind in front of the document windows; disposed with the fixture.
class OtherWindow
{
public:
    explicit OtherWindow(WindowClass windowClass)
    {
        Rect const bounds{0, 0, 100, 100};
        CreateNewWindow(windowClass, kWindowCloseBoxAttribute, &bounds, &window);
        ShowWindow(window);
    }
    // The window lasts as long as the object, so tests give it a block of its own and send later
    // events with it gone. Copying is barred because two objects would dispose of the same window.
    ~OtherWindow() { DisposeWindow(window); }
    OtherWindow(OtherWindow const&) = delete;
    OtherWindow& operator=(OtherWindow const&) = delete;

    WindowRef window = nullptr;
};

// Sends the command to the application target, where the hook sits. A result of eventNotHandledErr
// means that no handler claimed it, which leaves the editor free to carry it out.
OSStatus SendCommand(HICommand const& command)
{
    EventRef event = nullptr;
    CreateEvent(nullptr, kEventClassCommand, kEventCommandProcess, 0, 0, &event);
    SetEventParameter(event, kEventParamDirectObject, typeHICommand, sizeof command, &command);
    OSStatus const result = SendEventToEventTarget(event, GetApplicationEventTarget());
    ReleaseEvent(event);
    return result;
}

// File-wide because the listener and the picker are lambdas without captures; SetUp clears both
// variables for each test.
int s_menuCommands = 0;
std::vector<std::pair<int, QString>> s_palettePicks;

class MenuCommandHookTest : public WindowHooksTest
{
protected:
    void SetUp() override
    {
        WindowHooksTest::SetUp();
        s_menuCommands = 0;
        s_palettePicks.clear();
        CLowLevelEventsHooks::SetMenuCommandListener([] { ++s_menuCommands; });
        CLowLevelEventsHooks::SetPaletteMenuPicker([](MenuItemIndex item, QString const& text) {
            s_palettePicks.emplace_back(item, text);
            return true;
        });
        // The model is one shared instance, so menus of an earlier test go first. Item numbers
        // start at 1: Undo is item 1 and Redo item 2 of the Edit menu.
        CarbonUI::CMenuModel& menus = CarbonUI::CMenuModel::Instance();
        menus.Reset();
        MenuRef const bar = menus.NewMenu("", 0);
        edit = menus.NewMenu("Edit", 3);
        menus.AppendItem(edit, "Undo", kHICommandUndo);
        menus.AppendItem(edit, "Redo", kHICommandRedo);
        windowMenu = menus.NewMenu("Window", 9);
        menus.AppendItem(windowMenu, "map.tif", kHICommandSelectWindow);
        menus.SetSubmenu(bar, menus.AppendItem(bar, "Edit"), edit);
        menus.SetSubmenu(bar, menus.AppendItem(bar, "Window"), windowMenu);
        menus.SetRootMenu(bar);
    }

    // Without this the callbacks would stay set and go on writing to the file-wide variables in
    // later tests.
    void TearDown() override
    {
        CLowLevelEventsHooks::SetMenuCommandListener(nullptr);
        CLowLevelEventsHooks::SetPaletteMenuPicker(nullptr);
        CarbonUI::CMenuModel::Instance().Reset();
        WindowHooksTest::TearDown();
    }

    // kHICommandFromMenu marks the menu part as filled in. CommandsTheHookLeavesAlone clears it,
    // with a null menu, to imitate a command that came from no menu.
    HICommand Pick(MenuRef menu, MenuItemIndex item, UInt32 commandID)
    {
        HICommand command{};
        command.attributes = kHICommandFromMenu;
        command.commandID = commandID;
        command.menu.menuRef = menu;
        command.menu.menuItemIndex = item;
        return command;
    }

    MenuRef edit = nullptr;
    MenuRef windowMenu = nullptr;
};

// One pick has two effects: the listener is called once, and the picker gets the item number and
// text, here 2 and "Redo". Although the picker returns true, the command comes back unhandled, so
// the editor can still act on it.
TEST_F(MenuCommandHookTest, AMenuPickOnAGeoreferencedDocumentIsReportedAndOfferedToThePalette)
{
    OpenDocument(true);
    EXPECT_EQ(SendCommand(Pick(edit, 2, kHICommandRedo)), eventNotHandledErr);
    EXPECT_EQ(s_menuCommands, 1);
    EXPECT_EQ(s_palettePicks, (std::vector<std::pair<int, QString>>{{2, QStringLiteral("Redo")}}));
}

// The result has the menu id in its upper half and the item in its lower one: 19000 and 4 give
// 1245184004. The separator counts as item 3, which makes Preferences... item 4. Presetting the
// disabled item 2 gives 0 and calls neither the listener nor the picker.
TEST_F(MenuCommandHookTest, AChoiceInAPopUpMenuIsOfferedToThePaletteByItsNumberAndText)
{
    OpenDocument(true);
    CarbonUI::CMenuModel& menus = CarbonUI::CMenuModel::Instance();
    MenuRef const popUp = menus.NewMenu("Orvella", 19000);
    for (char const* text : {"Georeference...", "Transform...", "-", "Preferences..."})
        menus.AppendItem(popUp, text);
    DisableMenuItem(popUp, 2);
    menus.SetPopUpChoice(4);
    EXPECT_EQ(PopUpMenuSelect(popUp, 10, 20, 0), (19000 << 16) | 4);
    menus.SetPopUpChoice(2); // disabled: nothing is chosen
    EXPECT_EQ(PopUpMenuSelect(popUp, 10, 20, 0), 0);
    EXPECT_EQ(s_palettePicks, (std::vector<std::pair<int, QString>>{{4, QStringLiteral("Preferences...")}}));
    EXPECT_EQ(s_menuCommands, 1);
}

// Only the listener depends on the georeference; the picker is still offered the item.
TEST_F(MenuCommandHookTest, APlainDocumentIsNotReported)
{
    OpenDocument(false);
    SendCommand(Pick(edit, 1, kHICommandUndo));
    EXPECT_EQ(s_menuCommands, 0);
    EXPECT_EQ(s_palettePicks.size(), 1u);
}

// Four commands reach neither callback: one from no menu, a window chosen in the Window menu, and
// picks made behind a modal or a movable modal window. The last command is sent with those windows
// disposed. Its item 7 is not in the two-item menu, so it is reported but has no text to offer.
TEST_F(MenuCommandHookTest, CommandsTheHookLeavesAlone)
{
    OpenDocument(true);
    HICommand noMenu = Pick(nullptr, 0, kHICommandUndo);
    noMenu.attributes = 0;
    SendCommand(noMenu);
    SendCommand(Pick(windowMenu, 1, kHICommandSelectWindow));
    {
        OtherWindow const modal(kModalWindowClass);
        SendCommand(Pick(edit, 1, kHICommandUndo));
    }
    {
        OtherWindow const movableModal(kMovableModalWindowClass);
        SendCommand(Pick(edit, 1, kHICommandUndo));
    }
    EXPECT_EQ(s_menuCommands, 0);
    EXPECT_TRUE(s_palettePicks.empty());
    // An item the menu does not have offers nothing to the palette.
    SendCommand(Pick(edit, 7, kHICommandUndo));
    EXPECT_EQ(s_menuCommands, 1);
    EXPECT_TRUE(s_palettePicks.empty());
}

// An error inside the hook is shown in a warning box; the editor still gets its command.
TEST_F(MenuCommandHookTest, AnErrorIsShownAndTheCommandGoesOn)
{
    OpenDocument(true);
    Common::GUI::CResponder::Get().Reset();
    // Replaces the counting listener of SetUp. The listener runs before the palette gets its
    // offer, so its exception also keeps s_palettePicks empty.
    CLowLevelEventsHooks::SetMenuCommandListener([] { throw std::runtime_error("the palette is gone"); });
    EXPECT_EQ(SendCommand(Pick(edit, 1, kHICommandUndo)), eventNotHandledErr);
    QStringList const log = Common::GUI::CResponder::Get().TakeLog();
    EXPECT_TRUE(log.join('\n').contains("the palette is gone")) << log.join('\n').toStdString();
    EXPECT_TRUE(s_palettePicks.empty());
    Common::GUI::CResponder::Get().Reset();
}

// A tab released on the document window and one released at the application target toggle once
// each, while an 'a' does nothing. A modal window in front suppresses the toggle, and so does a
// floating window, which is given the focus here. Once that window is disposed, the focus returns
// to the document window.
TEST_F(WindowHooksTest, ReleasingTABTogglesThePalettesOutsideDialogsAndFloatingPalettes)
{
    int32_t const id = Open("");
    auto releaseTab = [&](WindowRef target) {
        EventRef const event = KeyEvent(kEventRawKeyUp, '\t', 0);
        SendEventToEventTarget(event, target == nullptr ? GetApplicationEventTarget() : GetWindowEventTarget(target));
        ReleaseEvent(event);
    };
    announcements.heard.clear();
    releaseTab(windows.WindowOf(id));
    releaseTab(nullptr);
    EventRef const other = KeyEvent(kEventRawKeyUp, 'a', 0);
    SendEventToEventTarget(other, GetApplicationEventTarget());
    ReleaseEvent(other);
    EXPECT_EQ(announcements.heard, (std::vector<std::string>{"palettes toggled", "palettes toggled"}));
    announcements.heard.clear();
    {
        OtherWindow const modal(kModalWindowClass);
        releaseTab(nullptr);
    }
    {
        OtherWindow const palette(kFloatingWindowClass);
        ASSERT_EQ(SetUserFocusWindow(palette.window), noErr);
        EXPECT_EQ(GetUserFocusWindow(), palette.window);
        releaseTab(nullptr);
    }
    EXPECT_TRUE(announcements.heard.empty());
    EXPECT_EQ(GetUserFocusWindow(), windows.WindowOf(id));
}

// The Edit-menu hook over the editor's own Edit menu and its last command handler.
class MenuBarHooksTest : public WindowHooksTest
{
protected:
    // The shared menu model is emptied before CEditorCommands is built, so that EditMenu finds the
    // menu belonging to this test's editor and not one left over.
    void SetUp() override
    {
        CarbonUI::CMenuModel::Instance().Reset();
        WindowHooksTest::SetUp();
        commands = std::make_unique<Host::CEditorCommands>(engine);
        edit = EditMenu();
        CarbonUI::CMouseEventLog::Instance().Clear();
    }

    // The menu model is emptied last, after the base has removed the hooks that sit on its menus.
    void TearDown() override
    {
        commands.reset();
        CarbonUI::CMouseEventLog::Instance().Clear();
        WindowHooksTest::TearDown();
        CarbonUI::CMenuModel::Instance().Reset();
    }

    static MenuRef EditMenu()
    {
        MenuRef menu = nullptr;
        CarbonUI::CMenuModel::Instance().FindItem("Edit", "Undo", &menu);
        return menu;
    }

    // The hook waits for the menu bar to be shown, so the bar is hidden first to make the showing
    // a real change.
    static void ShowTheMenuBar()
    {
        HideMenuBar();
        ShowMenuBar();
    }

    std::size_t HooksOn(MenuRef menu) const { return CarbonUI::CEventModel::Instance().HandlerCount(GetMenuEventTarget(menu)); }

    // A document with two states after its opening, the second one current.
    int32_t OpenEditedDocument()
    {
        Host::CHostDocument record;
        record.title = "map.tif";
        int32_t const id = Host::CDocumentEvents::OpenDocument(engine, record, Host::CDocumentContent::Blank(8, 8, 72, Host::CHostDocument::kModeRGB, 8), "Open");
        engine.History().Add("Paint", nullptr);
        return id;
    }

    std::size_t CurrentState() { return engine.Documents().Active()->history.CurrentIndex(); }

    // The pick's result; the clicks it posted are in the mouse log.
    PIResult Pick(std::string const& item)
    {
        // Starts at -1 so that a pick which sets no result cannot pass for 0.
        PIResult code = -1;
        std::string error;
        EXPECT_TRUE(commands->Pick("Edit", item, code, error)) << error;
        return code;
    }

    // Empties the log after reading it, so each call gives only the clicks since the last one. A
    // record that moves the cursor gets " moving" added; the bare "press 5,5" in the tests
    // therefore also requires that the cursor stays where it is.
    static std::vector<std::string> Clicks()
    {
        std::vector<std::string> clicks;
        for (CarbonUI::CMouseEventLog::Record const& record : CarbonUI::CMouseEventLog::Instance().Records())
            clicks.push_back(std::string(record.buttonDown ? "press " : "release ") + std::to_string(int(record.point.x)) + "," +
                             std::to_string(int(record.point.y)) + (record.movesCursor ? " moving" : ""));
        CarbonUI::CMouseEventLog::Instance().Clear();
        return clicks;
    }

    std::unique_ptr<Host::CEditorCommands> commands;
    MenuRef edit = nullptr;
};

// With false nothing is installed; true adds one application handler, and the menu gets its single
// hook at the first showing. The starting count was taken after Install had run, so ending three
// below it means that Remove also takes Install's own application handlers. TearDown calls Remove
// again, which has to bear the second call.
TEST_F(MenuBarHooksTest, TheEditMenuGetsItsHookOnceTheMenuBarIsFirstShown)
{
    ASSERT_NE(edit, nullptr);
    std::size_t const applicationHooks = CarbonUI::CEventModel::Instance().HandlerCount(GetApplicationEventTarget());
    CLowLevelEventsHooks::InstallMenuBarCommandEventHandler(false);
    EXPECT_EQ(CarbonUI::CEventModel::Instance().HandlerCount(GetApplicationEventTarget()), applicationHooks);
    CLowLevelEventsHooks::InstallMenuBarCommandEventHandler(true);
    EXPECT_EQ(CarbonUI::CEventModel::Instance().HandlerCount(GetApplicationEventTarget()), applicationHooks + 1);
    EXPECT_EQ(HooksOn(edit), 0u);
    ShowTheMenuBar();
    EXPECT_EQ(HooksOn(edit), 1u);
    ShowTheMenuBar();
    EXPECT_EQ(HooksOn(edit), 1u);
    // Nothing of it outlives the product.
    CLowLevelEventsHooks::Remove();
    EXPECT_EQ(HooksOn(edit), 0u);
    EXPECT_EQ(CarbonUI::CEventModel::Instance().HandlerCount(GetApplicationEventTarget()), applicationHooks - 3);
}

TEST_F(MenuBarHooksTest, OnlyAMenuTitledExactlyEditIsHooked)
{
    CarbonUI::CMenuModel& menus = CarbonUI::CMenuModel::Instance();
    // A menu bar whose edit menu is titled otherwise: the one look is spent on it, and a later
    // menu bar is not looked at again.
    MenuRef const bar = menus.NewMenu("", 0);
    MenuRef const lower = menus.NewMenu("edit", 3);
    menus.AppendItem(lower, "Undo", kHICommandUndo);
    // An item without a submenu comes first, so the search has to step over it to reach the next
    // one.
    menus.AppendItem(bar, "no submenu");
    menus.SetSubmenu(bar, menus.AppendItem(bar, "edit"), lower);
    menus.SetRootMenu(bar);
    CLowLevelEventsHooks::InstallMenuBarCommandEventHandler(true);
    ShowTheMenuBar();
    EXPECT_EQ(HooksOn(lower), 0u);
    MenuRef const later = menus.NewMenu("", 0);
    menus.SetSubmenu(later, menus.AppendItem(later, "Edit"), edit);
    menus.SetRootMenu(later);
    ShowTheMenuBar();
    EXPECT_EQ(HooksOn(edit), 0u);
}

// Of the three picks only Undo is announced, though each posts a press and a release at 5,5. The
// history index goes from edited to edited - 1 with Undo, back up with Redo and down again with
// Step Backward, so the editor carries out all three.
TEST_F(MenuBarHooksTest, UndoFromTheEditMenuOfADocumentIsAnUndoOrRedo)
{
    CLowLevelEventsHooks::InstallMenuBarCommandEventHandler(true);
    ShowTheMenuBar();
    int32_t const id = OpenEditedDocument();
    ASSERT_EQ(GetUserFocusWindow(), windows.WindowOf(id));
    std::size_t const edited = CurrentState();
    std::vector<std::string> const click{"press 5,5", "release 5,5"};

    announcements.heard.clear();
    EXPECT_EQ(Pick("Undo"), 0);
    EXPECT_EQ(announcements.heard, (std::vector<std::string>{"undo or redo"}));
    EXPECT_EQ(Clicks(), click);
    // The editor still performs the command.
    EXPECT_EQ(CurrentState(), edited - 1);

    announcements.heard.clear();
    EXPECT_EQ(Pick("Redo"), 0);
    EXPECT_EQ(Pick("Step Backward"), 0);
    EXPECT_TRUE(announcements.heard.empty());
    EXPECT_EQ(Clicks(), (std::vector<std::string>{"press 5,5", "release 5,5", "press 5,5", "release 5,5"}));
    EXPECT_EQ(CurrentState(), edited - 1);

    // Under a floating palette's focus the pick is no document's.
    {
        OtherWindow const palette(kFloatingWindowClass);
        ASSERT_EQ(SetUserFocusWindow(palette.window), noErr);
        Pick("Undo");
        EXPECT_TRUE(announcements.heard.empty());
        EXPECT_EQ(Clicks(), click);
        // Takes the focus off the palette before its window is disposed.
        SetUserFocusWindow(nullptr);
    }
}

// With no document window to hold the focus nothing is announced, but the click is still posted.
TEST_F(MenuBarHooksTest, WithoutADocumentTheEditorOnlyGetsItsCommand)
{
    CLowLevelEventsHooks::InstallMenuBarCommandEventHandler(true);
    ShowTheMenuBar();
    announcements.heard.clear();
    Pick("Undo");
    EXPECT_TRUE(announcements.heard.empty());
    EXPECT_EQ(Clicks(), (std::vector<std::string>{"press 5,5", "release 5,5"}));
}

// An error of a handler of the event is shown in a warning box; the click and the editor's
// command still follow.
TEST_F(MenuBarHooksTest, AnErrorIsShownAndThePickGoesOn)
{
    CLowLevelEventsHooks::InstallMenuBarCommandEventHandler(true);
    ShowTheMenuBar();
    OpenEditedDocument();
    std::size_t const edited = CurrentState();
    Common::GUI::CResponder::Get().Reset();
    announcements.failUndoRedo = true;
    EXPECT_EQ(Pick("Undo"), 0);
    QStringList const log = Common::GUI::CResponder::Get().TakeLog();
    EXPECT_TRUE(log.join('\n').contains("the history is gone")) << log.join('\n').toStdString();
    EXPECT_EQ(Clicks(), (std::vector<std::string>{"press 5,5", "release 5,5"}));
    EXPECT_EQ(CurrentState(), edited - 1);
    Common::GUI::CResponder::Get().Reset();
}

int s_mouseDowns = 0;

// Counts only a press that still carries the point that was sent, so a hook that changed or lost
// the location would leave the count at 0. The noErr returned here is what the sender gets back.
OSStatus CountMouseDown(EventHandlerCallRef, EventRef event, void*)
{
    Point where{};
    if (GetEventParameter(event, kEventParamMouseLocation, typeQDPoint, nullptr, sizeof where, nullptr, &where) == noErr && where.h == 7
        && where.v == 9)
        ++s_mouseDowns;
    return noErr;
}

// Carbon calls the handler installed last first, so the hook runs ahead of the counter and has to
// let the event through to it.
TEST(MouseEventHookTest, EveryMouseEventGoesOnUnchanged)
{
    s_mouseDowns = 0;
    EventTypeSpec const down{kEventClassMouse, kEventMouseDown};
    EventHandlerRef counter = nullptr;
    EventHandlerRef hook = nullptr;
    ASSERT_EQ(InstallEventHandler(GetApplicationEventTarget(), CountMouseDown, 1, &down, nullptr, &counter), noErr);
    ASSERT_EQ(InstallEventHandler(GetApplicationEventTarget(), CLowLevelEventsHooks::MouseEventHandler, 1, &down, nullptr, &hook), noErr);
    EventRef event = nullptr;
    CreateEvent(nullptr, kEventClassMouse, kEventMouseDown, 0, 0, &event);
    // Point lists v before h, so {9, 7} is the h 7 and v 9 that CountMouseDown looks for.
    Point const where{9, 7};
    SetEventParameter(event, kEventParamMouseLocation, typeQDPoint, sizeof where, &where);
    // The older handler's answer is the hook's.
    EXPECT_EQ(SendEventToEventTarget(event, GetApplicationEventTarget()), noErr);
    ReleaseEvent(event);
    EXPECT_EQ(s_mouseDowns, 1);
    // The application target outlives the test and no fixture cleans up here, so both handlers are
    // removed by hand.
    RemoveEventHandler(hook);
    RemoveEventHandler(counter);
}

} // namespace
