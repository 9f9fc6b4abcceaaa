#include "Common/Code/Events/CEventDispatcher.h"
#include "Common/Code/GUI/CResponder.h"
#include "Core/Events/CApplicationEventHandler.h"
#include "Core/Events/CDocumentEventHandler.h"
#include "Core/Events/CEventFactory.h"
#include "Core/Events/CLowLevelEventHandler.h"
#include "Core/Events/CMainPaletteEventHandler.h"
#include "Core/Events/CMosaicEvent.h"
#include "Core/Events/DocumentEvents/CImageSizeChangedEvent.h"
#include "Core/DocumentStateManager/CDocumentStateManager.h"
#include "Core/General/CDocumentList.h"
#include "Core/Geo/CGeoreferenceInfo.h"
#include "Host/Documents/CDocumentEvents.h"
#include "Host/Documents/CHostDocumentWindows.h"
#include "Host/Documents/CHostDocuments.h"
#include "Host/Editor/CEditorCommands.h"
#include "Host/Editor/CHostEditor.h"
#include "Host/Loader/CScriptSuite.h"
#include "Host/Engine/CDescriptor.h"
#include "Host/Engine/CReference.h"
#include "Platform/Photoshop/PICodes.h"
#include "Plugins/General/CCommandFilter.h"
#include "Plugins/General/CListenerPlugin.h"
#include "Plugins/General/CPluginEntry.h"
#include "Plugins/General/CSelectionGetterPlugin.h"
#include "Common/Code/Photoshop/CPSException.h"
#include "Core/General/MacOSHack.h"
#include "Host/Documents/CHostApplication.h"
#include "Host/Suites/CPluginCalls.h"
#include "Platform/Carbon/Processes.h"
#include "../Host/HostTempFolder.h"
#include "Plugins/General/PluginSingletons.h"
#include "Plugins/Mosaic/CMosaicingFilter.h"

#include <gtest/gtest.h>

#include "Platform/CarbonUI/CEventModel.h"
#include "Platform/CarbonUI/CMenuModel.h"
#include "Platform/CarbonUI/CMouseEventLog.h"
#include "Platform/CarbonUI/CarbonWindows.h"
#include "tests/Plugins/ProductStringIds.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace
{

using ORV::CListenerPlugin;

// What reaches the product's handlers, in order.
class Recorder : public ORV::Core::Events::CApplicationEventHandler,
                 public ORV::Core::Events::CDocumentEventHandler,
                 public ORV::Core::Events::CLowLevelEventHandler,
                 public ORV::Core::Events::CMainPaletteEventHandler
{
public:
    // The handlers of all four interfaces write to one list, so a test can compare the order
    // across kinds of event and not just within one kind.
    void OnDocumentClosed(int const& id, Common::CString const&, Common::CString const&, bool) override { heard.push_back("closed " + std::to_string(id)); }
    void OnDocumentSelected(int const& id) override { heard.push_back("selected " + std::to_string(id)); }
    void OnApplicationLaunched() override { heard.push_back("launched"); }
    void OnIdleEvent() override { heard.push_back("idle"); }
    void OnSetSelection() override { heard.push_back("set selection"); }
    void OnMenuSelected(int const& code) override { heard.push_back("menu " + std::to_string(code)); }
    void OnImageSizeChanged(ORV::Core::Events::CImageSizeChangedEvent const&) override { heard.push_back("image size"); }

    // Grows until a test clears it; some tests clear it midway so that the next comparison starts
    // from nothing.
    std::vector<std::string> heard;
};

// SetUp does not start the Listener. Each test sends the startup selector itself, which leaves
// room to put a script suite, document windows or a fault in place beforehand.
class ListenerPluginTest : public ::testing::Test
{
protected:
    // The prefix has to be in the environment before a test starts the Listener, and the responder
    // is emptied so that a log entry found later belongs to this test.
    void SetUp() override
    {
        ::setenv("ORVELLA_INSTALL_PREFIX", ORVELLA_STAGE_PREFIX, 1);
        Common::GUI::CResponder::Get().Reset();
        // The command filter's event, as the editor lists it from the bundle's manifest.
        ProductStringIds::Add(engine.StringIds());
    }

    void TearDown() override
    {
        // Some tests shut the Listener down themselves and one fails to start it, so the selector
        // is sent only to an instance that exists and is started. It goes before Destroy because
        // it takes the notifiers out of the editor.
        if (CListenerPlugin::Exists() && CListenerPlugin::Get()->IsStarted())
            Call(kSPInterfaceShutdownSelector);
        CListenerPlugin::Destroy();
        // This flag is static and outlives the destroyed instance. Left true by a launch
        // notification, it would break the test that asserts it is false right after startup.
        CListenerPlugin::m_isNotifyEventProcessed = false;
        ::unsetenv("ORVELLA_INSTALL_PREFIX");
        Common::GUI::CResponder::Get().Reset();
    }

    // Returns the plug-in's own result, 0 on success. The message lives on the stack and is valid
    // only during the call, which is enough since the entry runs the lambda before returning.
    int32_t Call(char const* selector)
    {
        PSActionsPlugInMessage message{{0, self, nullptr, engine.BasicSuite()}, nullptr};
        return ORV::CPluginEntry<CListenerPlugin>::Call(engine.BasicSuite(), [&](CListenerPlugin& plugin) {
            return plugin.Enter(kSPInterfaceCaller, selector, &message);
        });
    }

    // An editor document that the product holds as georeferenced.
    int32_t OpenGeoreferenced()
    {
        Host::CHostDocument record;
        record.title = "map.tif";
        record.path = "/in/map.tif";
        int32_t const id = Host::CDocumentEvents::OpenDocument(engine, record, Host::CDocumentContent::Blank(8, 8, 72, Host::CHostDocument::kModeRGB, 8), "Open");
        ORV::Core::CDocumentList* const list = ORV::Core::CDocumentList::Get();
        // With the editor's windows, the list may have taken the document in already.
        ORV::Core::CDocument* const found = list->FindDocument(id);
        // Looking first keeps one product document per editor id; adding without the check could
        // enter the same id twice.
        ORV::Core::CDocument* const document = found != nullptr ? found : list->AddDocument(id);
        // The document opened last becomes the current one, which the tests that open two of them
        // rely on.
        list->SetCurrentDocument(document);
        document->SetGeoreference(ORV::Core::Geo::CGeoreferenceInfo());
        return id;
    }

    // The recorder has several handler bases, so the cast picks the one whose pointer is
    // registered. Unregistering uses the same cast to hand over the same pointer, and has to
    // happen before the fixture and its recorder are destroyed.
    void Listen() { Common::Events::CEventDispatcher::RegisterEventHandler(static_cast<ORV::Core::Events::CApplicationEventHandler*>(&recorder), false); }

    // The editor's notifiers of the Listener's plug-in, by event.
    std::vector<PIFourCC> Registered()
    {
        // Keeps the order of registration, so comparing the result also checks which notifier was
        // added first.
        std::vector<PIFourCC> events;
        for (auto const& entry : engine.Notifiers().Entries())
            events.push_back(entry.event);
        return events;
    }

    // The editor calls each notifier of the event as it does after a play.
    void Notify(PIFourCC event, Host::CDescriptor const& descriptor)
    {
        // The Listener registers for 'All ' and idle only, so an event such as 'Invs' reaches it
        // through the 'All ' entry, which Matching must return as well.
        for (auto const& entry : engine.Notifiers().Matching(event))
        {
            // Each notifier gets a handle of its own, freed as soon as it returns; a notifier that
            // kept the handle would hold a dead one.
            _ADsc* const handle = engine.NewDescriptor(descriptor);
            entry.notifier(event, handle, 0, entry.data);
            engine.FreeDescriptor(handle);
        }
    }

    // Must stay declared before self, whose initializer calls AddPlugin on it; members are
    // initialized in the order of declaration.
    Host::CHostEditor engine;
    SPPlugin* self = engine.AddPlugin("Listener", ORVELLA_STAGE_PREFIX "/Applications/Halvoren/Orvella/Orvella Plug-in/Orvella.plugin");
    Recorder recorder;
};

} // namespace

// Palette picks run at the editor's idle calls: there the product follows the window's mode as it
// does at an entry call, so a pick's dialog shows to a person from the first pick.
TEST_F(ListenerPluginTest, AnIdleCallFollowsTheWindowsMode)
{
    Host::Loader::CScriptSuite suite(engine, nullptr, false);
    ASSERT_EQ(Call(kSPInterfaceStartupSelector), 0);
    Common::GUI::CResponder& responder = Common::GUI::CResponder::Get();
    // The third pass returns to interactive after scripted, so a mode that is only set once, or
    // only ever lowered, does not pass.
    for (bool const interactive : {true, false, true})
    {
        suite.SetInteractive(interactive);
        engine.RunIdle();
        EXPECT_EQ(responder.GetMode(), interactive ? Common::GUI::CResponder::EMode::eInteractive
                                                   : Common::GUI::CResponder::EMode::eScripted)
            << interactive;
    }
    // The last pass leaves the responder interactive; scripted mode is put back before the
    // shutdown and whatever follows it.
    responder.SetMode(Common::GUI::CResponder::EMode::eScripted);
    // The product lets go of the editor's script suite as it shuts down, before the suite goes.
    EXPECT_EQ(Call(kSPInterfaceShutdownSelector), 0);
}

// The Listener's command is the enumerated 'ALkC' of the descriptor it is played with.
TEST_F(ListenerPluginTest, TheCommandIsTheEnumeratedALkCOrNull)
{
    ASSERT_EQ(Call(kSPInterfaceStartupSelector), 0);
    struct SCase
    {
        char const* name;
        // Empty means a null handle is passed, which is a different case from a descriptor that
        // lacks the key.
        std::optional<Host::CDescriptor> descriptor;
        PIFourCC type;
        PIFourCC value;
    };
    Host::CDescriptor command;
    command.Put('ALkC', Host::CValue::Enumerated('ALtC', 'Plte'));
    Host::CDescriptor other;
    other.Put('HLkC', Host::CValue::Enumerated('HLtC', 'AAAA'));
    SCase const cases[] = {
        {"no descriptor", std::nullopt, 'null', 'null'},
        {"another key", other, 'null', 'null'},
        {"the command", command, 'ALtC', 'Plte'},
    };
    for (SCase const& c : cases)
    {
        _ADsc* const handle = c.descriptor ? engine.NewDescriptor(*c.descriptor) : nullptr;
        // Starting from 0 rather than 'null' proves that GetCommand writes both results even when
        // it finds no command.
        uint32_t type = 0;
        uint32_t value = 0;
        CListenerPlugin::GetCommand(handle, type, value);
        EXPECT_EQ(type, c.type) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
        if (handle != nullptr)
            engine.FreeDescriptor(handle);
    }
}

TEST_F(ListenerPluginTest, StartUpRegistersBothNotifiersAndShutDownRemovesThem)
{
    ASSERT_EQ(Call(kSPInterfaceStartupSelector), 0);
    // Adding a string that the editor already knows yields its existing id, so this is the id the
    // Listener registered under.
    PIFourCC const idle = engine.StringIds().Add("idle");
    EXPECT_EQ(Registered(), (std::vector<PIFourCC>{'All ', idle}));
    EXPECT_TRUE(CListenerPlugin::Get()->AreNotifiersRegistered());
    ASSERT_EQ(Call(kSPInterfaceShutdownSelector), 0);
    EXPECT_TRUE(Registered().empty());
    // Shutdown stops the plug-in but does not destroy it, so the instance can still be asked here;
    // TearDown destroys it.
    EXPECT_FALSE(CListenerPlugin::Get()->AreNotifiersRegistered());
}

TEST_F(ListenerPluginTest, AFailedIdleNotifierLeavesNoNotifierBehind)
{
    // Startup adds 'All ' first and idle second. With the fault on the second call one notifier is
    // already in place, and the failed startup has to take it back.
    engine.Faults().Fail("ActionControl.AddNotify", kPIParameterMissing, 1, 1);
    EXPECT_NE(Call(kSPInterfaceStartupSelector), 0);
    EXPECT_TRUE(Registered().empty());
    EXPECT_FALSE(CListenerPlugin::Get()->AreNotifiersRegistered());
    // The failure is reported twice over: as the nonzero result to the editor and as an entry in
    // the responder's log.
    EXPECT_FALSE(Common::GUI::CResponder::Get().TakeLog().isEmpty());
}

TEST_F(ListenerPluginTest, EditorEventsBecomeProductEvents)
{
    ASSERT_EQ(Call(kSPInterfaceStartupSelector), 0);
    Listen();
    int32_t const id = OpenGeoreferenced();

    Notify('Invs', {});
    Host::CDescriptor notify;
    // 'FrId' under 'What' is the launch notification; it is what sets the static flag checked
    // below.
    notify.Put('What', Host::CValue::Enumerated('Ntfy', 'FrId'));
    Notify('Ntfy', notify);
    EXPECT_TRUE(CListenerPlugin::m_isNotifyEventProcessed);
    engine.RunIdle();
    // A result-requiring event stays the Listener's, which deletes it after delivery.
    engine.Documents().Close(id);
    // The descriptor is empty, so the id in the "closed" entry cannot come from it. The document
    // was closed in the editor first, and the product has to find out by itself which one has
    // gone.
    Notify('Cls ', {});
    // A single 'Ntfy' is sent, yet two "launched" entries are expected, both ahead of the idle
    // call. The list pins the number of deliveries as well as their order.
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"set selection", "launched", "launched", "idle", "closed " + std::to_string(id)}));
    EXPECT_EQ(ORV::Core::CDocumentList::Get()->FindDocument(id), nullptr);
    Common::Events::CEventDispatcher::UnregisterEventHandler(static_cast<ORV::Core::Events::CApplicationEventHandler*>(&recorder));
}

// A movable modal dialog with the focus hides the editor's events from the product; a floating palette with the focus gives it back to the front document window.
TEST_F(ListenerPluginTest, TheFocusWindowDecidesWhatIsFollowed)
{
    ASSERT_EQ(Call(kSPInterfaceStartupSelector), 0);
    Listen();
    OpenGeoreferenced();
    Rect const bounds{0, 0, 100, 100};
    WindowRef document = nullptr;
    // The front document window must exist before the palette part, since that is where the focus
    // is expected to return.
    CreateNewWindow(kDocumentWindowClass, kWindowStandardDocumentAttributes, &bounds, &document);
    ShowWindow(document);
    WindowRef dialog = nullptr;
    CreateNewWindow(kMovableModalWindowClass, kWindowNoAttributes, &bounds, &dialog);
    ShowWindow(dialog);
    ASSERT_EQ(SetUserFocusWindow(dialog), noErr);
    Notify('Invs', {});
    EXPECT_TRUE(recorder.heard.empty());
    // The image size is the one event followed behind such a dialog.
    Host::CDescriptor size;
    size.Put('CnsP', Host::CValue::Boolean(true));
    Notify('ImgS', size);
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"image size"}));
    recorder.heard.clear();
    // The dialog goes before the palette is tried, so that it cannot be what decides the second
    // half.
    DisposeWindow(dialog);

    WindowRef palette = nullptr;
    CreateNewWindow(kFloatingWindowClass, kWindowNoAttributes, &bounds, &palette);
    ShowWindow(palette);
    ASSERT_EQ(SetUserFocusWindow(palette), noErr);
    Notify('Invs', {});
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"set selection"}));
    // The event is followed and the focus has moved as well: handling 'Invs' took it from the
    // palette and gave it to the document window.
    EXPECT_EQ(GetUserFocusWindow(), document);
    DisposeWindow(palette);
    DisposeWindow(document);
    Common::Events::CEventDispatcher::UnregisterEventHandler(static_cast<ORV::Core::Events::CApplicationEventHandler*>(&recorder));
}

TEST_F(ListenerPluginTest, ErrorsStayInsideTheNotifier)
{
    ASSERT_EQ(Call(kSPInterfaceStartupSelector), 0);
    OpenGeoreferenced();
    Host::CDescriptor trim;
    // Only one edge is supplied, and reading this incomplete trim is what fails.
    trim.Put('Top ', Host::CValue::Integer(1));
    (void)Common::GUI::CResponder::Get().TakeLog();
    Notify(engine.StringIds().Add("trim"), trim);
    // A notifier returns nothing to the editor, so the log is the only trace of the failure. An
    // exception that got out would end the test in Notify.
    EXPECT_FALSE(Common::GUI::CResponder::Get().TakeLog().isEmpty());
    // The current plug-in is set for the length of a call; it has to be cleared on the failing
    // path too, or the next call would start with a stale one.
    EXPECT_FALSE(Common::CAdobePlugin::IsCurrentPluginSet());
}

TEST_F(ListenerPluginTest, IdleCallsSendTheDeferredSelectionAndMenuEvents)
{
    ASSERT_EQ(Call(kSPInterfaceStartupSelector), 0);
    Listen();
    ORV::Core::Events::CEventFactory::SetDocumentSelectedPending(true);
    engine.RunIdle();
    CListenerPlugin::Get()->SetMenuSelectedPending();
    Notify('save', {}); // an editor event in between: no menu event
    engine.RunIdle();
    CListenerPlugin::Get()->SetMenuSelectedPending();
    engine.RunIdle();
    // No document is open, hence "selected 0". The first idle call sends the selection, the second
    // sends nothing more because 'save' cancelled the menu event, and the third sends "menu 0". In
    // each call "idle" comes first.
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"idle", "selected 0", "idle", "idle", "menu 0"}));
    Common::Events::CEventDispatcher::UnregisterEventHandler(static_cast<ORV::Core::Events::CApplicationEventHandler*>(&recorder));
}

// While the front document window shows its title bar only, an idle call makes the top document
// window that is not collapsed the editor's current one and leaves the deferred events waiting.
TEST_F(ListenerPluginTest, ACollapsedFrontDocumentWindowHoldsTheIdleWork)
{
    // Made before the documents are opened, so that both get a window that WindowOf can find.
    Host::CHostDocumentWindows windows(engine.Documents());
    ASSERT_EQ(Call(kSPInterfaceStartupSelector), 0);
    Listen();
    int32_t const first = OpenGeoreferenced();
    int32_t const second = OpenGeoreferenced();
    ASSERT_EQ(engine.Documents().Active()->id, second);
    ORV::Core::Events::CEventFactory::SetDocumentSelectedPending(true);
    CListenerPlugin::Get()->SetMenuSelectedPending();
    ASSERT_EQ(CollapseWindow(windows.WindowOf(second), true), noErr);
    // A collapsed window still counts as the front one. The idle call therefore can't just take
    // the front window, but has to look at whether it is collapsed.
    EXPECT_EQ(GetFrontWindowOfClass(kDocumentWindowClass, true), windows.WindowOf(second));
    // Opening the documents may have been heard too; only what the idle calls send is compared
    // from here on.
    recorder.heard.clear();
    engine.RunIdle();
    EXPECT_EQ(engine.Documents().Active()->id, first);
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"idle"}));
    EXPECT_TRUE(ORV::Core::Events::CEventFactory::IsDocumentSelectedPending());

    // Expanded again, the waiting selection goes first, the menu event with the next idle call.
    ASSERT_EQ(CollapseWindow(windows.WindowOf(second), false), noErr);
    engine.RunIdle();
    EXPECT_FALSE(ORV::Core::Events::CEventFactory::IsDocumentSelectedPending());
    // The id is the first document's although the second window was in front when the event was
    // deferred: the held idle call has made the first one current since.
    std::string const selected = "selected " + std::to_string(first);
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"idle", "idle", selected}));
    engine.RunIdle();
    // With both events waiting, one idle call sends one of them. The selection has gone out with
    // the second call and the menu event follows with the third.
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"idle", "idle", selected, "idle", "menu 0"}));
    Common::Events::CEventDispatcher::UnregisterEventHandler(static_cast<ORV::Core::Events::CApplicationEventHandler*>(&recorder));
}

// The launch notification marks the editor ready also when reading it fails: the failure is shown
// and documents opened afterwards are still followed.
TEST_F(ListenerPluginTest, AFailedLaunchNotificationStillMarksTheEditorReady)
{
    ASSERT_EQ(Call(kSPInterfaceStartupSelector), 0);
    // The final check means something only if the flag starts out false.
    ASSERT_FALSE(CListenerPlugin::m_isNotifyEventProcessed);
    Host::CDescriptor launched;
    launched.Put('What', Host::CValue::Enumerated('Ntfy', 'FrId'));
    (void)Common::GUI::CResponder::Get().TakeLog();
    // Breaks the reading of the descriptor itself, so the flag must be set on a path that doesn't
    // depend on what the notification says.
    engine.FailCall("ActionDescriptor.HasKey", -1715);
    Notify('Ntfy', launched);
    EXPECT_FALSE(Common::GUI::CResponder::Get().TakeLog().isEmpty());
    EXPECT_TRUE(CListenerPlugin::m_isNotifyEventProcessed);
    EXPECT_FALSE(Common::CAdobePlugin::IsCurrentPluginSet());
}

// The product's mosaic events read the mosaicking step, which is made when none ran yet.
TEST(MosaicEventSourceTest, AMosaicEventAsksTheMosaickingStep)
{
    // This test has no fixture and starts no plug-in, so it registers the singletons itself.
    ORV::RegisterPluginSingletons();
    // Removes a step left by an earlier test; otherwise Exists below could be true without the
    // event having made one.
    ORV::Mosaic::CMosaicingFilter::Destroy();
    ORV::Core::Events::CMosaicEvent const event;
    EXPECT_TRUE(ORV::Mosaic::CMosaicingFilter::Exists());
    EXPECT_FALSE(event.HasNWOffset());
    // The step made here would outlive the test, as it belongs to the process and not to the
    // event.
    ORV::Mosaic::CMosaicingFilter::Destroy();
}

// The Edit-menu hook stays out of the Listener: showing the menu bar hooks nothing, and an Undo
// from the menu posts no click.
TEST_F(ListenerPluginTest, StartUpLeavesTheMenuBarHooksOut)
{
    Host::CEditorCommands commands(engine);
    ASSERT_EQ(Call(kSPInterfaceStartupSelector), 0);
    MenuRef edit = nullptr;
    ASSERT_NE(CarbonUI::CMenuModel::Instance().FindItem("Edit", "Undo", &edit), 0);
    // Hiding first makes the following call a real change from hidden to shown, the moment at
    // which a hook would be installed.
    HideMenuBar();
    ShowMenuBar();
    EXPECT_EQ(CarbonUI::CEventModel::Instance().HandlerCount(GetMenuEventTarget(edit)), 0u);
    // The log is shared by the process, so older records are dropped before the pick.
    CarbonUI::CMouseEventLog::Instance().Clear();
    PIResult code = 0;
    std::string error;
    EXPECT_TRUE(commands.Pick("Edit", "Undo", code, error)) << error;
    EXPECT_TRUE(CarbonUI::CMouseEventLog::Instance().Records().empty());
}

TEST_F(ListenerPluginTest, AScriptClosingAnotherDocumentClosesThatOneAndTheCurrentKeepsItsState)
{
    ASSERT_EQ(Call(kSPInterfaceStartupSelector), 0);
    int32_t const other = OpenGeoreferenced();
    int32_t const current = OpenGeoreferenced();
    ORV::Core::CDocumentList* const list = ORV::Core::CDocumentList::Get();
    ASSERT_EQ(list->GetCurrentDocument()->GetID(), current);
    // The address is kept, not a copy. The check at the end then shows that the current document
    // still has the same state object, and not a new one with equal content.
    auto const* const state = &list->GetCurrentDocument()->GetStateManager().FindCurrentState();
    Host::CDescriptor close;
    Host::CReference named;
    // The close command names its target by id. Without this reference it would mean the active
    // document, which is the other of the two.
    named.Append(Host::CReference::Part::Identifier('Dcmn', static_cast<uint32_t>(other)));
    close.Put('null', Host::CValue::Reference(named));
    // Play runs the command in the editor and then tells the notifiers, whereas Notify only tells
    // them. Here the editor really closes the document.
    ASSERT_EQ(engine.Play('Cls ', &close, kPIDialogSilent), kPINoError);
    EXPECT_EQ(list->FindDocument(other), nullptr);
    ASSERT_NE(list->FindDocument(current), nullptr);
    EXPECT_EQ(list->GetCurrentDocument(), list->FindDocument(current));
    EXPECT_EQ(&list->GetCurrentDocument()->GetStateManager().FindCurrentState(), state);
    ASSERT_EQ(Call(kSPInterfaceShutdownSelector), 0);
}

namespace
{

// Adapts the plug-in to the entry signature the editor calls. Null parameters give a null suite
// pointer and are still passed on to Enter, and the result is narrowed to 16 bits on its way out.
void SelectionGetterEntry(int16_t selector, PISelectionParams* params, int32_t* data, int16_t* result)
{
    *result = static_cast<int16_t>(ORV::CPluginEntry<ORV::CSelectionGetterPlugin>::Call(
        params ? params->sSPBasic : nullptr, [&](ORV::CSelectionGetterPlugin& plugin) { return plugin.Enter(selector, params, data); }));
}

// The same adapter for a filter record. The filter's -128 for a cancelled run fits into 16 bits
// and so reaches the caller of Play unchanged.
void CommandFilterEntry(int16_t selector, FilterRecord* record, int32_t* data, int16_t* result)
{
    *result = static_cast<int16_t>(ORV::CPluginEntry<ORV::CCommandFilter>::Call(
        record ? record->sSPBasic : nullptr, [&](ORV::CCommandFilter& plugin) { return plugin.Enter(selector, record, data); }));
}

// The selection getter over an editor document of 40 x 30 pixels, on a CS2 editor or a later one.
class SelectionGetterTest : public ListenerPluginTest
{
protected:
    void SetUp() override
    {
        // The base comes first because it adds the product's string ids; the Listener is then
        // started before the document is opened, so it can follow the opening.
        ListenerPluginTest::SetUp();
        Host::CPluginCalls::AddSelectionPlugin(engine, "SelectionGetter", "/opt/Orvella.plugin",
                                               engine.StringIds().Add(ORV::CSelectionGetterPlugin::kStringID), SelectionGetterEntry);
        ASSERT_EQ(Call(kSPInterfaceStartupSelector), 0);
        Host::CHostDocument record;
        record.title = "plain.tif";
        Host::CDocumentEvents::OpenDocument(engine, record, Host::CDocumentContent::Blank(40, 30, 72, Host::CHostDocument::kModeRGB, 8), "Open");
    }

    void TearDown() override
    {
        // The getter goes before the base takes down the Listener. The bundle location and the
        // remembered version are cleared so that a later test does not run as the release chosen
        // here.
        ORV::CSelectionGetterPlugin::Destroy();
        CarbonSetProcessBundleLocation(nullptr);
        ORV::Core::ResetVersion();
        ListenerPluginTest::TearDown();
    }

    // The editor's application reports the release (9 is CS2), to the product and to its plug-ins.
    void UseRelease(int major)
    {
        std::string const bundle = folder.File("Editor.app");
        std::filesystem::create_directories(bundle + "/Contents");
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before anything reads it. Release 9 is written as "9.0".
        std::ofstream(bundle + "/Contents/Info.plist") << "<plist>\n<dict>\n\t<key>CFBundleVersion</key>\n\t<string>" << major
                                                          << ".0</string>\n</dict>\n</plist>\n";
        CarbonSetProcessBundleLocation(bundle.c_str());
        // The version is remembered once read, so it is dropped after the new location is set; the
        // next query then reads the new bundle.
        ORV::Core::ResetVersion();
        engine.Application().SetVersion(major, 0);
    }

    // The arguments are edges in pixels, not a size: Select(5, 3, 15, 9) marks an area 10 wide and
    // 6 high.
    void Select(int left, int top, int right, int bottom)
    {
        Host::CReference selection;
        selection.Append(Host::CReference::Part::Property('Chnl', 'fsel'));
        Host::CDescriptor area;
        area.Put('Left', Host::CValue::UnitFloat('#Pxl', left));
        area.Put('Top ', Host::CValue::UnitFloat('#Pxl', top));
        area.Put('Rght', Host::CValue::UnitFloat('#Pxl', right));
        area.Put('Btom', Host::CValue::UnitFloat('#Pxl', bottom));
        Host::CDescriptor descriptor;
        descriptor.Put('null', Host::CValue::Reference(selection));
        descriptor.Put('T   ', Host::CValue::Object('Rctn', area));
        ASSERT_EQ(engine.Play('setd', &descriptor, kPIDialogSilent), 0);
    }

    void Deselect()
    {
        Host::CReference selection;
        selection.Append(Host::CReference::Part::Property('Chnl', 'fsel'));
        Host::CDescriptor descriptor;
        descriptor.Put('null', Host::CValue::Reference(selection));
        // The target is the same as in Select; the enumerated 'None' in place of a rectangle is
        // what removes the selection.
        descriptor.Put('T   ', Host::CValue::Enumerated('Ordn', 'None'));
        ASSERT_EQ(engine.Play('setd', &descriptor, kPIDialogSilent), 0);
    }

    HostTempFolder folder;
};

} // namespace

// Both ways of reading the selection: without one the rectangle stays as the caller passed it; a
// selection 10 pixels wide at column 5 gives left 5 and right 15, the editor's edges as they are.
TEST_F(SelectionGetterTest, BothPathsGiveTheEditorsEdgesAndLeaveTheRectangleWithoutASelection)
{
    for (int const release : {10, 9})
    {
        UseRelease(release);
        ASSERT_EQ(ORV::Core::VersionIsCS2(), release == 9);
        // A new getter for each release, destroyed at the end of the pass, so nothing read under
        // one release carries over to the other.
        ORV::CSelectionGetterPlugin* const getter = ORV::CSelectionGetterPlugin::Create();
        QRect rect(1, 2, 3, 4);
        Deselect();
        EXPECT_FALSE(getter->GetSelection(rect)) << release;
        EXPECT_EQ(rect, QRect(1, 2, 3, 4)) << release;

        Select(5, 3, 15, 9);
        ASSERT_TRUE(getter->GetSelection(rect)) << release;
        EXPECT_EQ(rect.left(), 5) << release;
        // QRect counts its right edge as inside, so left 5 and right 15 make its width() 11 for a
        // selection of 10 pixels. Comparing edges avoids that difference.
        EXPECT_EQ(rect.right(), 15) << release;
        EXPECT_EQ(rect.top(), 3) << release;
        EXPECT_EQ(rect.bottom(), 9) << release;

        // A later reading without a selection does not report the earlier one.
        Deselect();
        QRect later(7, 7, 1, 1);
        EXPECT_FALSE(getter->GetSelection(later)) << release;
        EXPECT_EQ(later, QRect(7, 7, 1, 1)) << release;
        EXPECT_FALSE(Common::CAdobePlugin::IsCurrentPluginSet()) << release;
        ORV::CSelectionGetterPlugin::Destroy();
    }
    // Only a CS2 editor calls the getter as a selection plug-in.
    int calls = 0;
    for (auto const& play : engine.Plays())
        calls += play.event == engine.StringIds().Add(ORV::CSelectionGetterPlugin::kStringID) ? 1 : 0;
    // Each pass reads the selection three times: without one, with one, and without again. The
    // three readings under release 9 are counted, and those under release 10 add nothing.
    EXPECT_EQ(calls, 3);
}

// The marquee's bounds are truncated toward zero, not rounded.
TEST_F(SelectionGetterTest, FractionalMarqueeBoundsAreTruncated)
{
    // On this release the getter asks for the document's properties, so the answerer below can
    // supply edges that Select, which takes integers, cannot.
    UseRelease(10);
    engine.RegisterAnswerer('Dcmn', [](Host::CReference const&, Host::CDescriptor& properties) {
        Host::CDescriptor area;
        area.Put('Left', Host::CValue::UnitFloat('#Pxl', 5.9));
        area.Put('Top ', Host::CValue::UnitFloat('#Pxl', -0.7));
        area.Put('Rght', Host::CValue::UnitFloat('#Pxl', 15.99));
        area.Put('Btom', Host::CValue::UnitFloat('#Pxl', 9.5));
        properties.Put('fsel', Host::CValue::Object('Rctn', area));
        return PIResult{0};
    });
    QRect rect;
    ASSERT_TRUE(ORV::CSelectionGetterPlugin::Create()->GetSelection(rect));
    EXPECT_EQ(rect.left(), 5);
    // The telling case: -0.7 becomes 0, where rounding or flooring would give -1. Likewise 15.99
    // gives 15, not 16.
    EXPECT_EQ(rect.top(), 0);
    EXPECT_EQ(rect.right(), 15);
    EXPECT_EQ(rect.bottom(), 9);
}

// Either command, or none, ends the command filter's run as cancelled and leaves the document as it was.
TEST_F(SelectionGetterTest, TheCommandFilterAnswersCancelledAndChangesNothing)
{
    PIFourCC const event = engine.StringIds().Add(ORV::CCommandFilter::kStringID);
    Host::CPluginCalls::AddFilterPlugin(engine, "Command", "/opt/Orvella.plugin", event, CommandFilterEntry);
    Select(1, 1, 4, 4);
    // Counted after the selection is made, since that may add a state of its own.
    std::size_t const states = engine.History().Count();
    ORV::CCommandFilter* const filter = ORV::CCommandFilter::Create();
    struct Case
    {
        void (ORV::CCommandFilter::*play)();
        uint32_t command;
    } const cases[] = {{&ORV::CCommandFilter::CImageToDocument, 'AAAA'}, {&ORV::CCommandFilter::SetTransparency, 'BBBB'}};
    for (Case const& c : cases)
    {
        // The cancelled run comes back as an exception, so returning normally is the failure.
        try
        {
            (filter->*c.play)();
            ADD_FAILURE() << "the editor did not report the cancelled run";
        }
        catch (Common::Photoshop::CPSException const& error)
        {
            EXPECT_EQ(error.GetErrorCode(), -128);
        }
        EXPECT_EQ(filter->LastCommandType(), uint32_t{'HLtC'});
        EXPECT_EQ(filter->LastCommandValue(), c.command);
    }
    EXPECT_EQ(engine.Play(event, nullptr, kPIDialogSilent), -128);
    // Played without a descriptor the filter records 'null', which also shows that 'BBBB' from the
    // last pass was overwritten.
    EXPECT_EQ(filter->LastCommandValue(), uint32_t{'null'});
    EXPECT_EQ(engine.History().Count(), states);
    ASSERT_TRUE(engine.Documents().Active()->content->HasSelection());
    // The right edge set by Select above is still there, so the selection was kept and not merely
    // replaced by another.
    EXPECT_EQ(engine.Documents().Active()->content->SelectionBounds().right, 4);
    EXPECT_FALSE(Common::CAdobePlugin::IsCurrentPluginSet());
}
