/*
 * Routes the editor's calls to automation plug-ins and ties the product's life to how many of them
 * are started. Enter compares caller and selector strings and passes start-up, shutdown and user
 * actions on to virtual methods. The start that finds the shared count at zero runs the whole
 * set-up, and the shutdown that brings it back to zero runs the clean-up. The set-up's order
 * matters, and a failure part way undoes the platform, the preference store, the suites and the
 * unload guard before the error goes on. RunScript and RunAction are separate helpers that play
 * editor events.
 */
#include "Core/General/CPSAutoPlugin.h"

#include "Common/Code/Events/CEventDispatcher.h"
#include "Common/Code/General/CException.h"
#include "Common/Code/Geo/CGeoBaseCommon.h"
#include "Common/Code/GUI/CApplication.h"
#include "Common/Code/GUI/CApplicationWrapper.h"
#include "Common/Code/GUI/CMessageBox.h"
#include "Common/Code/GUI/CMessageBoxBase.h"
#include "Common/Code/GUI/CParentWindow.h"
#include "Common/Code/GUI/CWindowFlags.h"
#include "Common/Code/Photoshop/CHostVersion.h"
#include "Common/Code/Photoshop/CInstallation.h"
#include "Common/Code/Photoshop/CPIActionDesc.h"
#include "Common/Code/Photoshop/CPIActionRef.h"
#include "Common/Code/Photoshop/CPSActionControl.h"
#include "Common/Code/Photoshop/CPSShowPreferenceStore.h"
#include "Common/Code/Photoshop/CPSSuites.h"
#include "Common/Code/Photoshop/CUtilsDesc.h"
#include "Common/Code/Photoshop/ECommonPreferenceKey.h"
#include "Common/Code/Utilities/CommonConstants.h"
#include "Core/General/CDocumentList.h"
#include "Core/General/CFormatsDB.h"
#include "Core/General/CModelsDB.h"
#include "Core/General/CProductSingletons.h"
#include "Core/General/CScriptSuiteBridge.h"
#include "Core/General/MacOSHack.h"
#include "Core/GUI/CPSApplication.h"
#include "Platform/Photoshop/PICodes.h"
#include "Platform/RezIvur/BCoordSysRepository.h"

#include <QObject>

#include <cstring>

namespace ORV::Core
{

CPSAutoPlugin::CPSAutoPlugin(uint32_t classID, Common::CString const& name)
    : Common::Photoshop::CPSPlugin(classID, name), Common::CRefClass<CPSAutoPlugin>(Common::eRefCountDeleteWhenUnused)
{
}

CPSAutoPlugin::~CPSAutoPlugin() = default;

int32_t CPSAutoPlugin::Enter(char const* caller, char const* selector, void* message)
{
    auto* const header = static_cast<PSActionsPlugInMessage*>(message);
    // The reference is taken anew from each message, so a call without one leaves it null.
    m_pluginRef = header ? header->d.self : nullptr;
    SPBasicSuite* const basic = header ? header->d.basic : nullptr;
    // A null caller or selector matches nothing. The suite's IsEqual gives nonzero for equal
    // strings while strcmp gives 0, hence the opposite tests.
    auto const is = [basic](char const* a, char const* b) {
        if (!a || !b)
            return false;
        return basic ? basic->IsEqual(a, b) != 0 : std::strcmp(a, b) == 0;
    };
    if (is(caller, kSPInterfaceCaller))
    {
        if (is(selector, kSPInterfaceAboutSelector))
        {
            // After a failed start-up the editor's suites are gone, and with them the box's
            // picture and the palette it holds: the request is refused, with the reason.
            if (!IsSetUp())
                throw Common::CException(NotStartedAboutMessage(), Common::CException::eNormal, CEXCEPTION_LOCATION);
            // Until SetAboutBox has supplied a function, the request succeeds without showing
            // anything.
            if (s_showAbout)
                s_showAbout();
        }
        else if (is(selector, kSPInterfaceStartupSelector))
            OnStartup(basic);
        else if (is(selector, kSPInterfaceShutdownSelector))
            OnShutdown(basic);
        return 0;
    }
    // A pair that matches no branch falls through to the final return and is answered with 0, not
    // with an error.
    if (is(caller, kPSPhotoshopCaller) && is(selector, kPSDoItSelector))
        return HandleUserAction(header ? header->actionParameters : nullptr);
    return 0;
}

bool CPSAutoPlugin::IsSetUp()
{
    return s_refCount > 0;
}

bool CPSAutoPlugin::OnStartup(SPBasicSuite* basic)
{
    // A repeated start must not count twice, or the matching shutdown would leave the count above
    // zero and the clean-up would not run.
    if (m_isStarted)
        return false;
    // The flag and the count change after the set-up has returned. If it throws, the count stays 0
    // and the next start tries the set-up again. With two plug-ins, the first start takes the
    // count from 0 to 1 and sets up, and the second takes it to 2 and does not.
    if (s_refCount == 0)
        FirstPluginInit(basic);
    m_isStarted = true;
    // A plug-in started again is no longer shutting down.
    m_isShuttingDown = false;
    ++s_refCount;
    return true;
}

bool CPSAutoPlugin::IsCurrentPluginShuttingDown()
{
    // The cast gives null both for no current plug-in and for one of another kind, so either case
    // answers false.
    auto const* const automation = dynamic_cast<CPSAutoPlugin const*>(Common::CAdobePlugin::GetCurrentPlugin());
    return automation != nullptr && automation->IsShuttingDown();
}

void CPSAutoPlugin::OnShutdown(SPBasicSuite* basic)
{
    // Set before the clean-up, so code that runs during it can already see that this plug-in is
    // shutting down. It is set even when the plug-in was not started.
    m_isShuttingDown = true;
    if (m_isStarted)
    {
        // Cleared first, so a second shutdown skips the decrement. With two plug-ins started, the
        // first shutdown takes the count from 2 to 1 and keeps the product, and the second reaches
        // 0 and cleans up.
        m_isStarted = false;
        if (--s_refCount == 0)
            LastPluginCleanup(basic);
    }
}

void CPSAutoPlugin::FirstPluginInit(SPBasicSuite* basic)
{
    // The guard comes first, so each failure path below has to restore it before rethrowing.
    SetCFBundleUnloadExecutableAdvanced();
    try
    {
        AcquireSuites(basic);
    }
    catch (...)
    {
        // What was acquired before the failure goes back, and the guard with it.
        Common::Photoshop::CPSSuites::Release();
        RestoreCFBundleUnloadExecutableMacOS();
        throw;
    }
    // Tells the handler below whether the failure came before or after this set-up began to start
    // the platform; a platform belonging to another copy must not be stopped.
    bool startedPlatform = false;
    try
    {
        Common::Photoshop::CPSShowPreferenceStore::Install();
        // The factory functions are registered before the wrapper on the next line, which lives
        // until the end of this block. When something throws, it is destroyed before the handler
        // runs.
        Common::GUI::CApplication::RegisterCallbacks(GUI::CPSApplication::CreateInstance,
                                                     GUI::CPSApplication::KillInstance);
        Common::GUI::CApplicationWrapper const application;
        // This has to come before the platform is started below: s_loadedPlatform is still false
        // then, so a repository of our own would be taken for a foreign one.
        RefuseSecondCopy();
        WarnOfNonLatinFolder();
        Common::CAdobePlugin::StoreApplicationModule();
        CreateSingletons();
        // Set before RUVInit, not after it, so that a start that fails half way is also stopped.
        startedPlatform = true;
        Common::Geo::CGeoBaseCommon::RUVInit();
        Common::Geo::CGeoBaseCommon::LoadDataSource(Common::CString(), Common::CString());
        // Set once the data source is loaded as well; a failure in either platform step leaves it
        // false.
        s_loadedPlatform = true;
        RegisterHandlers();
        CScriptSuiteBridge::Trace("the product is set up");
    }
    catch (...)
    {
        // A platform this set-up started goes with it: left loaded, the next start-up would take
        // it for another copy's.
        if (startedPlatform)
            StopPlatform();
        Common::Photoshop::CPSShowPreferenceStore::Uninstall();
        ReleaseSuites(basic);
        RestoreCFBundleUnloadExecutableMacOS();
        throw;
    }
}

void CPSAutoPlugin::LastPluginCleanup(SPBasicSuite* basic)
{
    // The steps run roughly against the set-up: the guard is restored first, and the suites go
    // last, after the singletons and the platform.
    RestoreCFBundleUnloadExecutableMacOS();
    // The list has to leave the dispatcher while the dispatcher still exists, since
    // DeleteSingletons destroys it. The Exists test covers a list that is already gone.
    if (CDocumentList::Exists())
        Common::Events::CEventDispatcher::UnregisterEventHandler(CDocumentList::s_this);
    DeleteSingletons();
    CScriptSuiteBridge::Trace("the product is cleaned up");
    Common::Photoshop::CPSShowPreferenceStore::Uninstall();
    ReleaseSuites(basic);
}

void CPSAutoPlugin::AcquireSuites(SPBasicSuite* basic)
{
    Common::Photoshop::CPSSuites::Acquire(basic);
}

void CPSAutoPlugin::ReleaseSuites(SPBasicSuite*)
{
    Common::Photoshop::CPSSuites::Release();
}

void CPSAutoPlugin::CreateSingletons()
{
    // Made only when absent: a second set-up keeps what the first made.
    Common::CHostVersion::Create();
    Common::Events::CEventDispatcher::Create();
    CFormatsDB::Create();
    CModelsDB::Create();
    CProductSingletons::CreateAll();
}

void CPSAutoPlugin::DeleteSingletons()
{
    Common::Events::CEventDispatcher::Destroy();
    CFormatsDB::Destroy();
    CProductSingletons::DeleteAll();
    // The platform stops after the product's plug-in objects have been deleted.
    StopPlatform();
}

void CPSAutoPlugin::StopPlatform()
{
    Common::Geo::CGeoBaseCommon::RUVShutdown();
    s_loadedPlatform = false;
}

void CPSAutoPlugin::RegisterHandlers()
{
    // Create keeps a dispatcher that is already there, so this is harmless after CreateSingletons
    // and lets the method be called by itself.
    Common::Events::CEventDispatcher::Create();
    Common::Events::CEventDispatcher::RegisterEventHandler(CDocumentList::Get(), false);
}

Common::CString CPSAutoPlugin::DuplicatePluginMessage()
{
    // The three-argument form of arg fills all markers in one pass, so a percent sign inside a
    // name is not taken for another marker.
    return Common::CString(QObject::tr("More than one %1 plug-in has been detected.\n\nPlease quit %2 and remove any "
                                       "duplicates from the %3's Plug-ins folder.")
                               .arg(Common::kProductName(), Common::kHostApplicationName(),
                                    Common::kHostApplicationName()));
}

Common::CString CPSAutoPlugin::NotStartedAboutMessage()
{
    return Common::CString(QObject::tr("%1 did not start, so its About box cannot be shown.")
                               .arg(Common::kProductName()));
}

Common::CString const& CPSAutoPlugin::kNonLatinFolderWarningMessage()
{
    // Built and translated at the first call, then kept; a later change of language does not alter
    // it.
    static Common::CString const text(
        QObject::tr("The installation directory contains non-Latin characters; some third party components used by "
                    "%1 may not function properly in this setup (for instance, certain projections will not be "
                    "correctly loaded from GeoTIFF files).\nWe strongly recommend installing %2 into a folder that "
                    "does not contain Unicode characters.")
            .arg(Common::kProductName(), Common::kProductName()));
    return text;
}

void CPSAutoPlugin::RefuseSecondCopy()
{
    // Only a repository this product did not load is another copy's (Instance() would make one).
    bool const otherPlatform = !s_loadedPlatform && RezIvur::BCoordSysRepository::HasInstance() &&
                               RezIvur::BCoordSysRepository::Instance()->IsLoaded();
    if (otherPlatform || Common::CAdobePlugin::IsPluginLoaded(Common::kProductName()))
        throw Common::CException(DuplicatePluginMessage(), Common::CException::eNormal, CEXCEPTION_LOCATION);
}

void CPSAutoPlugin::WarnOfNonLatinFolder()
{
    if (!Common::CInstallation::GetInstallDirectory().IsUnicode())
        return;
    Common::GUI::CParentWindow const parent;
    Common::GUI::CMessageBox box(&parent, Common::kProductName(), kNonLatinFolderWarningMessage(),
                                 CMessageBoxBase::Warning, 1, 0, 0,
                                 Common::Preferences::kCommonPrefDontShowNonLatinFolderWarning,
                                 Common::GUI::CMessageBox::kDontShowDefaultMessage(), nullptr, true,
                                 Common::GUI::CWindowFlags::eStyleDialogBorder | Common::GUI::CWindowFlags::eStyleTitle);
    // The result is not used: the set-up goes on however the user closes the box.
    box.exec();
}

void CPSAutoPlugin::RunScript(Common::CString const& path)
{
    Common::Photoshop::CPIActionDesc const descriptor(true);
    // Starts as null so that both exits can hand it to ReleaseAlias, even when PathToAlias throws
    // before filling it in.
    char** alias = nullptr;
    try
    {
        Common::Photoshop::CUtilsDesc::PathToAlias(path, alias);
        descriptor.PutAlias('jsCt', alias);
        uint32_t const event = Common::Photoshop::CPSActionControl::StringIDToTypeID("AdobeScriptAutomation Scripts");
        Common::Photoshop::CPSActionControl::Play(event, descriptor.Get(), kPIDialogSilent, nullptr);
    }
    catch (...)
    {
        Common::Photoshop::CUtilsDesc::ReleaseAlias(alias);
        throw;
    }
    // The release waits until Play has returned, so the alias stays alive while the script runs.
    Common::Photoshop::CUtilsDesc::ReleaseAlias(alias);
}

void CPSAutoPlugin::RunAction(Common::CString const& action, Common::CString const& actionSet)
{
    Common::Photoshop::CPIActionRef const reference(true);
    // An action reference is built from the inside out: the action first, then the set that
    // contains it.
    reference.PutName('Actn', action);
    reference.PutName('ASet', actionSet);
    Common::Photoshop::CPIActionDesc const descriptor(true);
    // 'null' is the editor's key for the target of an event, here the action to play.
    descriptor.PutReference('null', reference.Get());
    Common::Photoshop::CPSActionControl::Play('Ply ', descriptor.Get(), kPIDialogSilent, nullptr);
}

} // namespace ORV::Core
