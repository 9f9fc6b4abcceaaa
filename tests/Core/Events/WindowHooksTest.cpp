#include "EventsFixture.h"

#include "Core/Events/CApplicationEventHandler.h"
#include "Core/Events/CLowLevelEventHandler.h"
#include "Core/Events/CLowLevelEventsHooks.h"
#include "Host/Documents/CHostDocumentWindows.h"

#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace
{

using namespace ORV::Core::Events;

class Announcements : public CApplicationEventHandler, public CLowLevelEventHandler
{
public:
    void OnIdleEvent() override { heard.push_back("idle"); }
    void OnKeyDown(int const& code) override { heard.push_back("key down " + std::to_string(code)); }
    void OnKeyUp(int const& code) override { heard.push_back("key up " + std::to_string(code)); }
    void OnDocumentCreated(int const& id) override { heard.push_back("new " + std::to_string(id)); }
    void OnDocumentOpened(int const& id) override { heard.push_back("opened " + std::to_string(id)); }

    std::vector<std::string> heard;
};

class WindowHooksTest : public EventsFixture
{
protected:
    void SetUp() override
    {
        EventsFixture::SetUp();
        Common::Events::CEventDispatcher::RegisterEventHandler(static_cast<CApplicationEventHandler*>(&announcements), false);
        CLowLevelEventsHooks::Install();
    }

    void TearDown() override
    {
        CLowLevelEventsHooks::Remove();
        Common::Events::CEventDispatcher::UnregisterEventHandler(static_cast<CApplicationEventHandler*>(&announcements));
        EventsFixture::TearDown();
    }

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

EventRef KeyEvent(UInt32 kind, char character, UInt32 modifiers)
{
    EventRef event = nullptr;
    CreateEvent(nullptr, kEventClassKeyboard, kind, 0, 0, &event);
    SetEventParameter(event, kEventParamKeyMacCharCodes, typeChar, sizeof character, &character);
    SetEventParameter(event, kEventParamKeyModifiers, typeUInt32, sizeof modifiers, &modifiers);
    return event;
}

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
    EventRef mouse = nullptr;
    CreateEvent(nullptr, kEventClassMouse, kEventMouseDown, 0, 0, &mouse);
    EXPECT_FALSE(CLowLevelEventsHooks::IsKeyStrokeSynchronization(mouse));
    ReleaseEvent(mouse);
}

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

} // namespace
