#include "Plugins/General/CListenerPlugin.h"

#include "Common/Code/Events/CAddDialogsEvent.h"
#include "Common/Code/Events/CEvent.h"
#include "Common/Code/Events/CEventDispatcher.h"
#include "Common/Code/Events/CRemoveDialogsEvent.h"
#include "Common/Code/General/CException.h"
#include "Common/Code/General/CExceptionUnknownEnum.h"
#include "Common/Code/GUI/CApplicationWrapper.h"
#include "Common/Code/GUI/CDisableHostAppMenuBar.h"
#include "Common/Code/GUI/CParentWindow.h"
#include "Common/Code/Photoshop/CDocumentDesc.h"
#include "Common/Code/Photoshop/CPIActionDesc.h"
#include "Common/Code/Photoshop/CPreferences.h"
#include "Common/Code/Photoshop/CPSActionControl.h"
#include "Common/Code/Photoshop/CPSPreferences.h"
#include "Common/Code/Photoshop/CPSSuites.h"
#include "Common/Code/Photoshop/CUtilsDesc.h"
#include "Common/Code/Photoshop/ECommonPreferenceKey.h"
#include "Common/Code/Photoshop/EPSPreferenceKey.h"
#include "Common/Code/Photoshop/PhotoshopDocumentWindows.h"
#include "Core/Events/CDocumentClosedEvent.h"
#include "Core/Events/CDocumentSelectedEvent.h"
#include "Core/Events/CEventFactory.h"
#include "Core/Events/CEventsTypeParser.h"
#include "Core/Events/CFrontDocumentChangedEvent.h"
#include "Core/Events/CLowLevelEventsHooks.h"
#include "Core/Events/CMenuSelectedEvent.h"
#include "Core/Events/FourCharCode.h"
#include "Core/Events/Requests/CRequestEvent.h"
#include "Core/General/CDocumentList.h"
#include "Core/General/CScriptSuiteBridge.h"
#include "Plugins/General/CMenuLauncher.h"
#include "Plugins/General/CPalettePicks.h"
#include "Plugins/General/CPluginEntry.h"
#include "Plugins/General/CScriptListenerBasePlugin.h"
#include "Plugins/MainPalette/CMainPaletteDialog.h"
#include "Platform/CarbonUI/CarbonWindows.h"

#include <exception>
#include <memory>

namespace ORV
{

using Common::Events::CEventDispatcher;
using Common::Photoshop::CPSActionControl;
using Core::Events::CEventFactory;
using Core::Events::FourCharCode;

namespace
{

constexpr uint32_t kAllEvents = FourCharCode("All ");
constexpr uint32_t kNotify = FourCharCode("Ntfy");
constexpr uint32_t kImageSize = FourCharCode("ImgS");
constexpr char const kIdle[] = "idle";

// Sends the event; one that requires a result stays the sender's and is deleted here.
void Send(Common::Events::CEvent* made)
{
    if (made == nullptr)
        return;
    if (!made->RequiresResult())
    {
        CEventDispatcher::SendEvent(made);
        return;
    }
    std::unique_ptr<Common::Events::CEvent> const event(made);
    CEventDispatcher::SendEvent(event.get());
}

// The palette is built while the queue drains, so that its created event reaches the palette
// itself once it is built.
void PostAndProcess(Common::Events::CEvent* event)
{
    CEventDispatcher::PostEvent(event);
    CEventDispatcher::ProcessEvents();
}

} // namespace

CListenerPlugin::CListenerPlugin() : Core::CPSAutoPlugin('HLal', Common::CString("Listener")) {}

CListenerPlugin::~CListenerPlugin() = default;

int32_t CListenerPlugin::HandleUserAction(PIActionParameters*)
{
    if (!MainPalette::CMainPaletteDialog::Exists())
        PostAndProcess(new Common::Events::Dialog::CAddDialogsEvent());
    MainPalette::CMainPaletteDialog::Get()->Show(true);
    return -128;
}

void CListenerPlugin::GetCommand(_ADsc* descriptor, uint32_t& type, uint32_t& value)
{
    type = 'null';
    value = 'null';
    if (descriptor == nullptr)
        return;
    Common::Photoshop::CPIActionDesc const command(descriptor, false);
    if (command.HasKey('ALkC'))
        command.GetEnumerated('ALkC', &type, &value);
}

void CListenerPlugin::OnAddDialogs()
{
    if (!MainPalette::CMainPaletteDialog::Exists())
        MainPalette::CMainPaletteDialog::Create();
}

void CListenerPlugin::OnRemoveDialogs()
{
    if (MainPalette::CMainPaletteDialog::Exists())
        MainPalette::CMainPaletteDialog::Destroy();
}

bool CListenerPlugin::OnStartup(SPBasicSuite* basic)
{
    if (!Core::CPSAutoPlugin::OnStartup(basic))
        return false;
    AddNotifiers();
    // One registration serves the dialog and the application events.
    CEventDispatcher::RegisterEventHandler(static_cast<Common::Events::Dialog::CDialogEventHandler*>(this), false);
    PostAndProcess(new Common::Events::Dialog::CAddDialogsEvent());
    Core::Events::CLowLevelEventsHooks::SetPaletteMenuPicker(&MainPalette::CMainPaletteDialog::TakeHostMenuPick);
    // A menu command on a georeferenced document is reported at the next idle call.
    Core::Events::CLowLevelEventsHooks::SetMenuCommandListener([] {
        CListenerPlugin::Get()->SetMenuSelectedPending();
        UpdateAfterORVCommand();
    });
    Core::Events::CLowLevelEventsHooks::Install();
    Common::Photoshop::InstallDocumentsEventsHandlers();
    Core::CDocumentList::SetFollowedByListener(true);
    try
    {
        // Every start of the editor begins with the reference-file chooser on.
        Common::Photoshop::CPSPreferences::SetBoolean(Common::Photoshop::kPSPrefAlwaysUseDefaultReferenceFormat, true,
            Common::CString(Common::Photoshop::CPSPreferences::kDefaultPreferenceGroup));
    }
    catch (Common::CException const&)
    {
        // The editor's registry refused: the preference stays as it was.
    }
    return true;
}

void CListenerPlugin::AddNotifiers()
{
    try
    {
        CPSActionControl::AddNotify(GetPluginRef(), kAllEvents, HandleEvent, nullptr);
        m_allNotifierAdded = true;
        CPSActionControl::AddNotify(GetPluginRef(), CPSActionControl::StringIDToTypeID(kIdle), HandleIdleEvent, nullptr);
        m_idleNotifierAdded = true;
    }
    catch (...)
    {
        // A half-registered Listener would have the editor call a bundle that did not start.
        try
        {
            RemoveNotifiers();
        }
        catch (...)
        {
        }
        throw;
    }
}

void CListenerPlugin::RemoveNotifiers()
{
    std::exception_ptr failure;
    if (m_allNotifierAdded)
    {
        m_allNotifierAdded = false;
        try
        {
            CPSActionControl::RemoveNotify(GetPluginRef(), kAllEvents);
        }
        catch (...)
        {
            failure = std::current_exception();
        }
    }
    if (m_idleNotifierAdded)
    {
        m_idleNotifierAdded = false;
        try
        {
            CPSActionControl::RemoveNotify(GetPluginRef(), CPSActionControl::StringIDToTypeID(kIdle));
        }
        catch (...)
        {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

void CListenerPlugin::OnShutdown(SPBasicSuite* basic)
{
    std::exception_ptr failure;
    try
    {
        RemoveNotifiers();
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    PostAndProcess(new Common::Events::Dialog::CRemoveDialogsEvent());
    Core::Events::CLowLevelEventsHooks::Remove();
    Core::Events::CLowLevelEventsHooks::SetMenuCommandListener(nullptr);
    Core::Events::CLowLevelEventsHooks::SetPaletteMenuPicker(nullptr);
    CloseAllDocuments();
    Core::CDocumentList::SetFollowedByListener(false);
    Core::CPSAutoPlugin::OnShutdown(basic);
    if (failure)
        std::rethrow_exception(failure);
}

void CListenerPlugin::CloseAllDocuments()
{
    if (!Core::CDocumentList::Exists())
        return;
    Core::CDocumentList* const list = Core::CDocumentList::Get();
    for (int const id : list->GetDocumentIDs())
        list->OnDocumentClosed(id, Common::CString(), Common::CString(), true);
}

void CListenerPlugin::HandleEvent(uint32_t eventID, _ADsc* descriptor, int32_t, void*)
{
    CScriptListenerBasePlugin::CForwardingPause const pause;
    CPluginEntry<CListenerPlugin>::Notify([&](CListenerPlugin& listener) {
        // A box or dialog the event brings up (the reference-file chooser of an Open) takes the
        // answers queued before it, as one shown by an entry call does. Idle calls do not take
        // them: the clicks a script queues one step after another stay one dialog run's.
        Core::CScriptSuiteBridge::TakeAnswers();
        listener.OnHostEvent(eventID, descriptor);
        return 0;
    });
}

void CListenerPlugin::HandleIdleEvent(uint32_t eventID, _ADsc* descriptor, int32_t, void*)
{
    CScriptListenerBasePlugin::CForwardingPause const pause;
    CPluginEntry<CListenerPlugin>::Notify([&](CListenerPlugin&) {
        // Palette picks run from here: their dialogs show, or are answered, as the editor's window
        // is now, as those of an entry call are.
        Core::CScriptSuiteBridge::FollowMode();
        Send(CEventFactory::Create(eventID, descriptor, Core::Events::eUnknownEvent));
        return 0;
    });
}

bool CListenerPlugin::AcceptsWhileFocused(uint32_t eventID)
{
    WindowRef const focus = GetUserFocusWindow();
    WindowClass focusClass = 0;
    if (focus == nullptr || GetWindowClass(focus, &focusClass) != noErr)
        return true;
    // While a movable modal dialog has the focus, what the editor does is the dialog's business;
    // only its image size is followed.
    if (focusClass == kMovableModalWindowClass)
        return eventID == kImageSize;
    // Keystrokes go back from a floating palette to the front document.
    if (focusClass == kFloatingWindowClass)
        if (WindowRef const document = GetFrontWindowOfClass(kDocumentWindowClass, true))
            SetUserFocusWindow(document);
    return true;
}

void CListenerPlugin::OnHostEvent(uint32_t eventID, _ADsc* descriptor)
{
    if (eventID == kNotify)
    {
        OnNotifyEvent(descriptor);
        return;
    }
    if (!AcceptsWhileFocused(eventID))
        return;
    Core::Events::EPSEventID const code = Core::Events::CEventsTypeParser::GetEventID(eventID, descriptor);
    Core::CScriptSuiteBridge::Trace(
        ("notification " + Core::Events::QuotedCode(eventID) + " made the product event " + Core::Events::EventIDText(code)).c_str());
    std::unique_ptr<Common::Events::CEvent> event(CEventFactory::Create(0, descriptor, code));
    if (!event)
        return;
    bool const changesTheList = dynamic_cast<Core::Events::CDocumentClosedEvent*>(event.get()) != nullptr
                             || dynamic_cast<Core::Events::CFrontDocumentChangedEvent*>(event.get()) != nullptr;
    if (!changesTheList)
        Core::CDocumentList::Get()->ConditionalSynchronizeDocumentList();
    m_menuSelectedPending = false;
    Send(event.release());
    Core::CDocumentList::Get()->TraceDocumentList();
}

void CListenerPlugin::OnNotifyEvent(_ADsc* descriptor)
{
    // The editor has started whatever becomes of its launch notification: a failure here must not
    // keep the document list from following documents for the rest of the session.
    try
    {
        Send(CEventFactory::Create(kNotify, descriptor, Core::Events::eUnknownEvent));
        OfferWelcome();
    }
    catch (...)
    {
        MarkHostReady();
        throw;
    }
    MarkHostReady();
    if (IsScriptingSupportOn())
        CScriptListenerBasePlugin::ExecuteRegistrationScripts();
}

bool CListenerPlugin::IsScriptingSupportOn()
{
    bool on = true;
    Common::Preferences::CPreferences::GetBoolean(Common::Preferences::kCommonPrefScriptingSupport, on,
                                                  Common::CString(Common::Preferences::CPreferences::kDefaultPreferenceGroup));
    return on;
}

void CListenerPlugin::OfferWelcome()
{
    bool pending = true;
    Common::Preferences::CPreferences::GetBoolean(Common::Preferences::kCommonPrefFirstTimeWelcomePending, pending,
                                                  Common::CString(Common::Preferences::CPreferences::kDefaultPreferenceGroup));
    if (pending)
        Core::CMenuLauncher::OnWelcomeFirstTimeUser();
}

void CListenerPlugin::MarkHostReady()
{
    m_isNotifyEventProcessed = true;
    Core::CDocumentList::SetNotifyEventProcessed(true);
}

bool CListenerPlugin::FollowCollapsedFrontWindow()
{
    WindowRef const front = GetFrontWindowOfClass(kDocumentWindowClass, true);
    if (front == nullptr || !IsWindowCollapsed(front))
        return false;
    GrafPort* top = nullptr;
    int count = 0;
    Common::Photoshop::GetPSDocViewWndHierarchy(top, count);
    WindowRef const topWindow = top != nullptr ? GetWindowFromPort(top) : nullptr;
    if (topWindow != nullptr && !IsWindowCollapsed(topWindow))
        if (int const id = Core::Events::CLowLevelEventsHooks::GetDocumentID(topWindow))
            Common::Photoshop::CDocumentDesc::SetDocumentCurrent(id);
    return true;
}

void CListenerPlugin::OnIdleEvent()
{
    // Made while the idle event is delivered, so the palette's created event comes after it.
    if (!MainPalette::CMainPaletteDialog::Exists())
        PostAndProcess(new Common::Events::Dialog::CAddDialogsEvent());
    // Nothing is picked up while the front document shows its title bar only.
    if (FollowCollapsedFrontWindow())
        return;
    if (CEventFactory::IsDocumentSelectedPending())
    {
        CEventFactory::SetDocumentSelectedPending(false);
        CEventDispatcher::SendEvent(new Core::Events::CDocumentSelectedEvent(Common::Photoshop::CDocumentDesc::GetCurrentDocumentID()));
        // The document list's next change check starts from the window now on top.
        GrafPort* top = nullptr;
        int count = 0;
        Common::Photoshop::GetPSDocViewWndHierarchy(top, count);
        Common::Photoshop::UpdatePSDocViewWnd(top);
        return;
    }
    Core::CDocumentList::Get()->ConditionalSynchronizeDocumentList();
    UpdateAfterORVCommand();
    if (m_menuSelectedPending)
    {
        m_menuSelectedPending = false;
        CEventDispatcher::SendEvent(new Core::Events::CMenuSelectedEvent(0));
    }
    if (MainPalette::CMainPaletteDialog::Exists() && MainPalette::CMainPaletteDialog::Get()->IsUserActionProcessingEnabled())
        RunPalettePick();
}

void CListenerPlugin::UpdateAfterORVCommand()
{
    if (!Core::CMenuLauncher::IsHPMosaicUpdated())
        Core::CMenuLauncher::UpdateHPMosaic();
    if (!Core::CMenuLauncher::IsHPTilingUpdated())
        Core::CMenuLauncher::UpdateHPTiling();
    if (!Core::CMenuLauncher::IsHPGCPUpdated())
        Core::CMenuLauncher::UpdateHPGCP();
}

void CListenerPlugin::EnablePaletteWindow(bool enable)
{
    MainPalette::CMainPaletteDialog::EnableWindowIfShown(enable);
}

void CListenerPlugin::RunPalettePick()
{
    // The pick runs from the idle notifier, which is no entry call: the answers a script queued
    // for the pick's dialogs are taken here.
    Core::CScriptSuiteBridge::TakeAnswers();
    MainPalette::CMainPaletteDialog* const palette = MainPalette::CMainPaletteDialog::Get();
    palette->EnableUserActionProcessing(false);
    if (sPSUIHooks != nullptr)
        sPSUIHooks->SetCursor("Photoshop Cursor Arrow");
    EnablePaletteWindow(false);
    std::unique_ptr<Core::Events::CRequestEvent> request;
    try
    {
        unsigned long const id = palette->GetLastSelectedItemID();
        Common::GUI::CApplicationWrapper const application;
        request.reset(RunPick(id));
        if (request)
            CEventDispatcher::SendEvent(request.release());
    }
    catch (...)
    {
        EnablePaletteWindow(true);
        throw;
    }
    EnablePaletteWindow(true);
    Common::Photoshop::CUtilsDesc::RestoreKeyEventsSupport();
}

Core::Events::CRequestEvent* CListenerPlugin::RunPick(unsigned long id)
{
    CPalettePicks::SPick const* const pick = CPalettePicks::Find(id);
    if (pick == nullptr)
        throw Common::CExceptionUnknownEnum(CEXCEPTION_LOCATION);
    bool const available = pick->kind == CPalettePicks::EKind::eCommand ? CPalettePicks::FindCommand(id) != nullptr
                                                                        : pick->operation != nullptr;
    if (!available)
        throw Common::CException(CPalettePicks::UnavailableText(pick->name), Common::CException::eNormal,
                                 CEXCEPTION_LOCATION);
    if (pick->kind == CPalettePicks::EKind::eOperation)
    {
        pick->operation();
        return nullptr;
    }
    CDisableHostAppMenuBar const menuBar;
    Common::GUI::CParentWindow parent;
    if (pick->kind == CPalettePicks::EKind::eCommand)
        return (*CPalettePicks::FindCommand(id))(&parent);
    pick->operation();
    return nullptr;
}

} // namespace ORV
