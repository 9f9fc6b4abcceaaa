#include "EventsFixture.h"

#include "Core/Events/CApplicationEventHandler.h"
#include "Core/Events/CLowLevelEventsHooks.h"
#include "Host/Documents/CHostDocumentWindows.h"

#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace
{

using namespace ORV::Core::Events;

class Announcements : public CApplicationEventHandler
{
public:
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
        Common::Events::CEventDispatcher::RegisterEventHandler(&announcements, false);
        CLowLevelEventsHooks::Install();
    }

    void TearDown() override
    {
        CLowLevelEventsHooks::Remove();
        Common::Events::CEventDispatcher::UnregisterEventHandler(&announcements);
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

} // namespace
