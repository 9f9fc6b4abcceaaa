/*
 * Brings the script listeners from construction to event forwarding and answers the scripts that
 * play them. Construction puts a listener into the shared s_pluginsList;
 * ExecuteRegistrationScripts then hands its script file to the editor and marks the registration
 * as in progress, and the script's "Register" command makes HandleUserAction call Register, which
 * adds the notifier. From then on editor events enter through Relay, pass HandleEvent and reach
 * CListenerPlugin. The order matters: Register does nothing unless the hand-over came first, and
 * Relay holds events back until the available listeners are registered. Other command names go to
 * CScriptCommands::Run.
 */
#include "Plugins/General/CScriptListenerBasePlugin.h"

#include "Common/Code/GUI/CMessageBox.h"
#include "Common/Code/GUI/CSafeMessageBox.h"
#include "Common/Code/Photoshop/CInstallation.h"
#include "Common/Code/Photoshop/CPSActionControl.h"
#include "Common/Code/Photoshop/CPSPlugin.h"
#include "Common/Code/Utilities/CFileUtils.h"
#include "Common/Code/Utilities/CommonConstants.h"
#include "Common/Code/Utilities/MacLaunchFunctions.h"
#include "Core/Events/FourCharCode.h"
#include "Core/General/CDocumentList.h"
#include "Core/General/CScriptData.h"
#include "Core/General/IScriptingSupport.h"
#include "Plugins/General/CListenerPlugin.h"
#include "Plugins/General/CScriptCommands.h"

#include <QFileInfo>
#include <QObject>

#include <unistd.h>

#include <algorithm>
#include <exception>

namespace ORV
{

using Common::CString;

namespace
{

// AddNotify and RemoveNotify have to name the same event, so both use this constant; the trailing
// space fills the fourth character.
constexpr uint32_t kAllEvents = Core::Events::FourCharCode("All ");
constexpr char const kRegisterCommand[] = "Register";
constexpr char const kScriptsFolder[] = "StartupRegistrationScripts";

// Translated on the first call rather than at load, then kept: a later change of language does not
// reach it. %1 takes the command and %2 the error text.
CString const& kFailedExecuteScript()
{
    static CString const text(QObject::tr("Failed to execute script. The command %1 has been aborted. %2"));
    return text;
}

CString const& kCannotLocateScript()
{
    static CString const text(QObject::tr("Cannot locate the startup script at %1 .Actions/scripts will not be supported "
                                          "by the product.\n We recommend to reinstall the application."));
    return text;
}

CString const& kCannotExecuteScript()
{
    static CString const text(QObject::tr("Cannot execute the startup script at %1 .Actions/scripts will not be "
                                          "supported by the product.\n We recommend to reinstall the application."));
    return text;
}

// The editor plays whatever a registration script says at every start, so only a plain file that
// the user (or the system) owns, in a folder of the same kind, neither writable by everyone, is
// handed to it.
bool IsTrusted(QFileInfo const& item, bool folder)
{
    bool const ownedSafely = item.ownerId() == ::getuid() || item.ownerId() == 0;
    bool const kind = folder ? item.isDir() : item.isFile();
    // The owner and kind are those of a link's target, so a link needs a test of its own. Of the
    // write bits only the one for others counts: mode 0775 passes, 0777 does not.
    return kind && !item.isSymLink() && ownedSafely && !(item.permissions() & QFileDevice::WriteOther);
}

bool IsTrustedScript(CString const& path)
{
    QFileInfo const script(path);
    return IsTrusted(script, false) && IsTrusted(QFileInfo(script.absolutePath()), true);
}

void Warn(CString const& text)
{
    Common::GUI::CSafeMessageBox::warning(Common::kProductName(), text, Common::GUI::CMessageBox::Ok);
}

// What the document list asks of the script listeners.
class CScriptListenersSupport : public Core::IScriptingSupport
{
public:
    bool IsEventProcessingRegistered() const override { return CScriptListenerBasePlugin::IsEventProcessingRegistered(); }
    bool IsEventProcessingRegistrationInProgress() const override
    {
        return CScriptListenerBasePlugin::IsEventProcessingRegistrationInProgress();
    }
};

// Install takes this object's address, hence the static storage. It holds no state; each answer is
// worked out from the listeners when asked.
CScriptListenersSupport const s_support;

} // namespace

CScriptListenerBasePlugin::CScriptListenerBasePlugin(uint32_t eventID, CString const& name, PINotifierProc notifierProc)
    : Core::CPSAutoPlugin(eventID, name), m_notifierProc(notifierProc)
{
    // The notifier is only stored at this point; the editor learns of it in Register.
    s_pluginsList.push_back(this);
    Core::IScriptingSupport::Install(&s_support);
}

CScriptListenerBasePlugin::~CScriptListenerBasePlugin()
{
    // A listener that goes is no longer asked, nor reached through a notifier left behind.
    s_pluginsList.erase(std::remove(s_pluginsList.begin(), s_pluginsList.end(), this), s_pluginsList.end());
    // With an empty list the support object would report everything as registered, so it is
    // withdrawn with the last listener.
    if (s_pluginsList.empty())
        Core::IScriptingSupport::Install(nullptr);
}

std::vector<CScriptListenerBasePlugin*> CScriptListenerBasePlugin::Available()
{
    std::vector<CScriptListenerBasePlugin*> available;
    for (CScriptListenerBasePlugin* const listener : s_pluginsList)
        if (listener->IsAvailable())
            available.push_back(listener);
    return available;
}

bool CScriptListenerBasePlugin::IsEventProcessingRegistrationInProgress()
{
    std::vector<CScriptListenerBasePlugin*> const available = Available();
    return std::any_of(available.begin(), available.end(),
                       [](auto const* listener) { return listener->m_isEventProcessingRegistrationInProgress; });
}

bool CScriptListenerBasePlugin::IsEventProcessingRegistered()
{
    // On editor release 9 level one alone decides; from release 10 on, levels two and three, once
    // constructed, must be registered too before this is true.
    std::vector<CScriptListenerBasePlugin*> const available = Available();
    return std::all_of(available.begin(), available.end(),
                       [](auto const* listener) { return listener->IsEventProcessingRegisteredInterial(); });
}

bool CScriptListenerBasePlugin::IsEventProcessingEnabled()
{
    std::vector<CScriptListenerBasePlugin*> const available = Available();
    return std::all_of(available.begin(), available.end(),
                       [](auto const* listener) { return listener->IsEventProcessingEnabledInterial(); });
}

void CScriptListenerBasePlugin::EnableEventProcessing(bool enable)
{
    for (CScriptListenerBasePlugin* const listener : Available())
        listener->EnableEventProcessingInterial(enable);
}

void CScriptListenerBasePlugin::EnableEventProcessingInterial(bool enable)
{
    // Before registration the flag stays false whatever is asked; Register is what first turns it
    // on.
    if (m_isEventProcessingRegistered)
        m_isEventProcessingEnabled = enable;
}

void CScriptListenerBasePlugin::ExecuteRegistrationScripts()
{
    for (CScriptListenerBasePlugin* const listener : Available())
    {
        // A listener registered already keeps its one notifier: a second one would hand every
        // event to the Listener twice.
        if (listener->m_isEventProcessingRegistered)
            continue;
        try
        {
            listener->ExecuteRegistrationScript();
        }
        catch (...)
        {
            // The flag may have been set before the throw. Left on, it would report a registration
            // that never ends and let a stray "Register" through.
            listener->m_isEventProcessingRegistrationInProgress = false;
            throw;
        }
    }
}

CString CScriptListenerBasePlugin::GetStartupScriptPath() const
{
    return CString(Common::CInstallation::GetInstallDirectory() + "/" + kScriptsFolder + "/" + GetStartupScriptName());
}

void CScriptListenerBasePlugin::ExecuteRegistrationScript()
{
    // A missing or refused file returns before the flag is set, so the listener stays unregistered
    // and a later ExecuteRegistrationScripts tries it again.
    CString const path = GetStartupScriptPath();
    if (!Common::Utilities::CFileUtils::Exists(path))
    {
        Warn(CString(kCannotLocateScript().arg(path)));
        return;
    }
    if (!IsTrustedScript(path))
    {
        Warn(CString(kCannotExecuteScript().arg(path)));
        return;
    }
    // Set before the hand-over, because Register is ignored without it and the script may run as
    // soon as the editor has it.
    m_isEventProcessingRegistrationInProgress = true;
    // The editor runs the script later, on its own.
    if (Common::Utilities::OpenFileInApplication(Common::Photoshop::CPSPlugin::GetHostApplicationPath(), path) != 0)
    {
        // No script will come to finish this registration, so it is taken back.
        m_isEventProcessingRegistrationInProgress = false;
        Warn(CString(kCannotExecuteScript().arg(path)));
    }
}

bool CScriptListenerBasePlugin::OnStartup(SPBasicSuite* basic)
{
    return Core::CPSAutoPlugin::OnStartup(basic);
}

void CScriptListenerBasePlugin::OnShutdown(SPBasicSuite* basic)
{
    // The framework's shut-down has to run even when removing the notifier throws, so the error is
    // kept and thrown again afterwards.
    std::exception_ptr failure;
    try
    {
        RemoveNotifier();
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    Core::CPSAutoPlugin::OnShutdown(basic);
    if (failure)
        std::rethrow_exception(failure);
}

void CScriptListenerBasePlugin::RemoveNotifier()
{
    if (!m_isEventProcessingRegistered)
        return;
    // The flags fall before the editor is called: if RemoveNotify throws, the listener already
    // forwards nothing and a second call returns at once.
    m_isEventProcessingRegistered = false;
    m_isEventProcessingEnabled = false;
    Common::Photoshop::CPSActionControl::RemoveNotify(GetPluginRef(), kAllEvents);
}

void CScriptListenerBasePlugin::Register()
{
    if (!m_isEventProcessingRegistrationInProgress)
        return;
    // Cleared first, so a repeated "Register" adds no second notifier. The other two flags follow
    // only once AddNotify has returned; if it throws, the listener is neither in progress nor
    // registered.
    m_isEventProcessingRegistrationInProgress = false;
    Common::Photoshop::CPSActionControl::AddNotify(GetPluginRef(), kAllEvents, m_notifierProc, this);
    m_isEventProcessingRegistered = true;
    m_isEventProcessingEnabled = true;
}

int32_t CScriptListenerBasePlugin::HandleUserAction(PIActionParameters* parameters)
{
    // Done before the parameters are looked at, so a play without a descriptor, which answers 0,
    // still brings the list in line.
    Core::CDocumentList::Get()->ConditionalSynchronizeDocumentList();
    if (parameters == nullptr || parameters->descriptor == nullptr)
        return 0;
    // Declared outside the try so that the failure box can name it; it is still empty when reading
    // the script data throws.
    CString command;
    try
    {
        Core::CScriptData const data(parameters->descriptor);
        command = data.GetCommand();
        // "Register" is taken here and never reaches Run. A false from Run gets no box here, as
        // the request has shown its own; a thrown error gets the one below.
        if (command == CString(kRegisterCommand))
            Register();
        else if (!CScriptCommands::Run(command, data))
            return kFailedScriptCommand;
        return 0;
    }
    catch (std::exception const& error)
    {
        Warn(CString(kFailedExecuteScript().arg(command, CString(error.what()))));
        return kFailedScriptCommand;
    }
}

void CScriptListenerBasePlugin::HandleEvent(uint32_t eventID, _ADsc* descriptor, int32_t playOptions, void*)
{
    if (m_isEventProcessingEnabled)
        CListenerPlugin::HandleEvent(eventID, descriptor, playOptions, nullptr);
}

void CScriptListenerBasePlugin::Relay(uint32_t eventID, _ADsc* descriptor, int32_t playOptions, void* data)
{
    if (!IsEventProcessingRegistered())
        return;
    // Only a listener that is still there: a notifier the editor kept after the listener went
    // reaches nothing.
    auto const found = std::find(s_pluginsList.begin(), s_pluginsList.end(), static_cast<CScriptListenerBasePlugin*>(data));
    // Until it is found in the list, the pointer is only compared and never followed, so one to a
    // destroyed listener does no harm.
    if (found != s_pluginsList.end())
        (*found)->HandleEvent(eventID, descriptor, playOptions, nullptr);
}

CScriptListenerBasePlugin::CForwardingPause::CForwardingPause() : m_wasEnabled(IsEventProcessingEnabled())
{
    // In nested pauses the inner one finds forwarding off, remembers false and leaves it off at
    // its end; only the outer one turns it on again.
    if (m_wasEnabled)
        EnableEventProcessing(false);
}

CScriptListenerBasePlugin::CForwardingPause::~CForwardingPause()
{
    if (m_wasEnabled)
        EnableEventProcessing(true);
}

} // namespace ORV
