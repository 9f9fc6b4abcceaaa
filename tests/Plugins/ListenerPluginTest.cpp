#include "Common/Code/Events/CEventDispatcher.h"
#include "Common/Code/GUI/CResponder.h"
#include "Core/Events/CApplicationEventHandler.h"
#include "Core/Events/CDocumentEventHandler.h"
#include "Core/Events/CEventFactory.h"
#include "Core/Events/CLowLevelEventHandler.h"
#include "Core/Events/CMainPaletteEventHandler.h"
#include "Core/Events/CMosaicEvent.h"
#include "Core/DocumentStateManager/CDocumentStateManager.h"
#include "Core/General/CDocumentList.h"
#include "Core/Geo/CGeoreferenceInfo.h"
#include "Host/Documents/CDocumentEvents.h"
#include "Host/Documents/CHostDocuments.h"
#include "Host/Editor/CEditorCommands.h"
#include "Host/Editor/CHostEditor.h"
#include "Host/Engine/CDescriptor.h"
#include "Host/Engine/CReference.h"
#include "Platform/Photoshop/PICodes.h"
#include "Plugins/General/CCommandFilter.h"
#include "Plugins/General/CListenerPlugin.h"
#include "Plugins/General/CPluginEntry.h"
#include "Plugins/General/PluginSingletons.h"
#include "Plugins/Mosaic/CMosaicingFilter.h"

#include <gtest/gtest.h>

#include "Platform/CarbonUI/CEventModel.h"
#include "Platform/CarbonUI/CMenuModel.h"
#include "Platform/CarbonUI/CMouseEventLog.h"
#include "Platform/CarbonUI/CarbonWindows.h"

#include <cstdlib>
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
    void OnDocumentClosed(int const& id, Common::CString const&, Common::CString const&, bool) override { heard.push_back("closed " + std::to_string(id)); }
    void OnDocumentSelected(int const& id) override { heard.push_back("selected " + std::to_string(id)); }
    void OnApplicationLaunched() override { heard.push_back("launched"); }
    void OnIdleEvent() override { heard.push_back("idle"); }
    void OnSetSelection() override { heard.push_back("set selection"); }
    void OnMenuSelected(int const& code) override { heard.push_back("menu " + std::to_string(code)); }

    std::vector<std::string> heard;
};

class ListenerPluginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::setenv("ORVELLA_INSTALL_PREFIX", ORVELLA_STAGE_PREFIX, 1);
        Common::GUI::CResponder::Get().Reset();
        // The command filter's event, as the editor lists it from the bundle's manifest.
        engine.StringIds().Add(ORV::CCommandFilter::kStringID);
    }

    void TearDown() override
    {
        if (CListenerPlugin::Exists() && CListenerPlugin::Get()->IsStarted())
            Call(kSPInterfaceShutdownSelector);
        CListenerPlugin::Destroy();
        CListenerPlugin::m_isNotifyEventProcessed = false;
        ::unsetenv("ORVELLA_INSTALL_PREFIX");
        Common::GUI::CResponder::Get().Reset();
    }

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
        ORV::Core::CDocument* const document = list->AddDocument(id);
        list->SetCurrentDocument(document);
        document->SetGeoreference(ORV::Core::Geo::CGeoreferenceInfo());
        return id;
    }

    void Listen() { Common::Events::CEventDispatcher::RegisterEventHandler(static_cast<ORV::Core::Events::CApplicationEventHandler*>(&recorder), false); }

    // The editor's notifiers of the Listener's plug-in, by event.
    std::vector<PIFourCC> Registered()
    {
        std::vector<PIFourCC> events;
        for (auto const& entry : engine.Notifiers().Entries())
            events.push_back(entry.event);
        return events;
    }

    // The editor calls each notifier of the event as it does after a play.
    void Notify(PIFourCC event, Host::CDescriptor const& descriptor)
    {
        for (auto const& entry : engine.Notifiers().Matching(event))
        {
            _ADsc* const handle = engine.NewDescriptor(descriptor);
            entry.notifier(event, handle, 0, entry.data);
            engine.FreeDescriptor(handle);
        }
    }

    Host::CHostEditor engine;
    SPPlugin* self = engine.AddPlugin("Listener", ORVELLA_STAGE_PREFIX "/Applications/Halvoren/Orvella/Orvella Plug-in/Orvella.plugin");
    Recorder recorder;
};

} // namespace

TEST_F(ListenerPluginTest, StartUpRegistersBothNotifiersAndShutDownRemovesThem)
{
    ASSERT_EQ(Call(kSPInterfaceStartupSelector), 0);
    PIFourCC const idle = engine.StringIds().Add("idle");
    EXPECT_EQ(Registered(), (std::vector<PIFourCC>{'All ', idle}));
    EXPECT_TRUE(CListenerPlugin::Get()->AreNotifiersRegistered());
    ASSERT_EQ(Call(kSPInterfaceShutdownSelector), 0);
    EXPECT_TRUE(Registered().empty());
    EXPECT_FALSE(CListenerPlugin::Get()->AreNotifiersRegistered());
}

TEST_F(ListenerPluginTest, AFailedIdleNotifierLeavesNoNotifierBehind)
{
    engine.Faults().Fail("ActionControl.AddNotify", kPIParameterMissing, 1, 1);
    EXPECT_NE(Call(kSPInterfaceStartupSelector), 0);
    EXPECT_TRUE(Registered().empty());
    EXPECT_FALSE(CListenerPlugin::Get()->AreNotifiersRegistered());
    EXPECT_FALSE(Common::GUI::CResponder::Get().TakeLog().isEmpty());
}

TEST_F(ListenerPluginTest, EditorEventsBecomeProductEvents)
{
    ASSERT_EQ(Call(kSPInterfaceStartupSelector), 0);
    Listen();
    int32_t const id = OpenGeoreferenced();

    Notify('Invs', {});
    Host::CDescriptor notify;
    notify.Put('What', Host::CValue::Enumerated('Ntfy', 'FrId'));
    Notify('Ntfy', notify);
    EXPECT_TRUE(CListenerPlugin::m_isNotifyEventProcessed);
    engine.RunIdle();
    // A result-requiring event stays the Listener's, which deletes it after delivery.
    engine.Documents().Close(id);
    Notify('Cls ', {});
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
    CreateNewWindow(kDocumentWindowClass, kWindowStandardDocumentAttributes, &bounds, &document);
    ShowWindow(document);
    WindowRef dialog = nullptr;
    CreateNewWindow(kMovableModalWindowClass, kWindowNoAttributes, &bounds, &dialog);
    ShowWindow(dialog);
    ASSERT_EQ(SetUserFocusWindow(dialog), noErr);
    Notify('Invs', {});
    EXPECT_TRUE(recorder.heard.empty());
    DisposeWindow(dialog);

    WindowRef palette = nullptr;
    CreateNewWindow(kFloatingWindowClass, kWindowNoAttributes, &bounds, &palette);
    ShowWindow(palette);
    ASSERT_EQ(SetUserFocusWindow(palette), noErr);
    Notify('Invs', {});
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"set selection"}));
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
    trim.Put('Top ', Host::CValue::Integer(1));
    (void)Common::GUI::CResponder::Get().TakeLog();
    Notify(engine.StringIds().Add("trim"), trim);
    EXPECT_FALSE(Common::GUI::CResponder::Get().TakeLog().isEmpty());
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
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"idle", "selected 0", "idle", "idle", "menu 0"}));
    Common::Events::CEventDispatcher::UnregisterEventHandler(static_cast<ORV::Core::Events::CApplicationEventHandler*>(&recorder));
}

// The product's mosaic events read the mosaicking step, which is made when none ran yet.
TEST(MosaicEventSourceTest, AMosaicEventAsksTheMosaickingStep)
{
    ORV::RegisterPluginSingletons();
    ORV::Mosaic::CMosaicingFilter::Destroy();
    ORV::Core::Events::CMosaicEvent const event;
    EXPECT_TRUE(ORV::Mosaic::CMosaicingFilter::Exists());
    EXPECT_FALSE(event.HasNWOffset());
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
    HideMenuBar();
    ShowMenuBar();
    EXPECT_EQ(CarbonUI::CEventModel::Instance().HandlerCount(GetMenuEventTarget(edit)), 0u);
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
    auto const* const state = &list->GetCurrentDocument()->GetStateManager().FindCurrentState();
    Host::CDescriptor close;
    Host::CReference named;
    named.Append(Host::CReference::Part::Identifier('Dcmn', static_cast<uint32_t>(other)));
    close.Put('null', Host::CValue::Reference(named));
    ASSERT_EQ(engine.Play('Cls ', &close, kPIDialogSilent), kPINoError);
    EXPECT_EQ(list->FindDocument(other), nullptr);
    ASSERT_NE(list->FindDocument(current), nullptr);
    EXPECT_EQ(list->GetCurrentDocument(), list->FindDocument(current));
    EXPECT_EQ(&list->GetCurrentDocument()->GetStateManager().FindCurrentState(), state);
    ASSERT_EQ(Call(kSPInterfaceShutdownSelector), 0);
}
