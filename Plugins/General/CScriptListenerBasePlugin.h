#pragma once

#include "Core/General/CPSAutoPlugin.h"
#include "Platform/Photoshop/PIActionControl.h"

#include <cstdint>
#include <vector>

struct _ADsc;

namespace ORV
{

// The script listeners, three small automation plug-ins of one kind (levels one to three). Once the
// editor has started, each runs its registration script, a file of the installation that plays the
// listener with "ORV Command" = "Register"; the listener then adds an editor notifier of its own
// for every event and forwards what it hears to the Listener, so that scripts and actions are
// followed like the user's own steps. They are also the product's command interface for scripts:
// a script that plays a listener with a command name and its parameters runs that command without
// a dialog. Only the available listeners (IsAvailable) take part in the class-wide operations.
class CScriptListenerBasePlugin : public Core::CPSAutoPlugin
{
public:
    // The answer of a script command that failed, after its box: the script does not go on as if
    // it had succeeded.
    static constexpr int32_t kFailedScriptCommand = -128;

    CScriptListenerBasePlugin(uint32_t eventID, Common::CString const& name, PINotifierProc notifierProc);
    ~CScriptListenerBasePlugin() override;

    virtual bool IsAvailable() const = 0;
    virtual Common::CString GetStartupScriptName() const = 0;

    bool OnStartup(SPBasicSuite* basic) override;
    // The notifier goes before the framework's shut-down, which may release the editor's suites.
    void OnShutdown(SPBasicSuite* basic) override;
    // The script command dispatch: 0, or kFailedScriptCommand after the failure box.
    int32_t HandleUserAction(PIActionParameters* parameters) override;

    // Over the available listeners: any registration in progress; all registered (true for none);
    // all forwarding (true for none). Enabling sets the forwarding of the registered ones only.
    static bool IsEventProcessingRegistrationInProgress();
    static bool IsEventProcessingRegistered();
    static bool IsEventProcessingEnabled();
    static void EnableEventProcessing(bool enable);
    // Each available listener's registration script, in order of construction, for the listeners
    // not registered yet. A listener whose script throws ends its registration, and the error goes
    // on (the later ones are not run).
    static void ExecuteRegistrationScripts();

    // The install folder, "/StartupRegistrationScripts/" and the script's name.
    Common::CString GetStartupScriptPath() const;
    // Hands the registration script to the editor, or shows why it cannot.
    void ExecuteRegistrationScript();
    // Forwards the event to the Listener while forwarding is on.
    void HandleEvent(uint32_t eventID, _ADsc* descriptor, int32_t playOptions, void* data);

    bool IsEventProcessingRegistrationInProgressInterial() const { return m_isEventProcessingRegistrationInProgress; }
    bool IsEventProcessingRegisteredInterial() const { return m_isEventProcessingRegistered; }
    bool IsEventProcessingEnabledInterial() const { return m_isEventProcessingEnabled; }
    void EnableEventProcessingInterial(bool enable);

    // Forwarding is off for the scope's length and on again afterwards when it was on before: the
    // Listener does not hear again what its own handling makes the editor do.
    class CForwardingPause
    {
    public:
        CForwardingPause();
        ~CForwardingPause();
        CForwardingPause(CForwardingPause const&) = delete;
        CForwardingPause& operator=(CForwardingPause const&) = delete;

    private:
        bool m_wasEnabled;
    };

protected:
    // The level notifiers' common body: nothing until every available listener is registered;
    // `data` is the listener the notifier was added for.
    static void Relay(uint32_t eventID, _ADsc* descriptor, int32_t playOptions, void* data);

private:
    // "Register": the listener's own notifier for every editor event, while its registration is in
    // progress; ignored otherwise.
    void Register();
    void RemoveNotifier();
    static std::vector<CScriptListenerBasePlugin*> Available();

    bool m_isEventProcessingRegistrationInProgress = false;
    bool m_isEventProcessingRegistered = false;
    bool m_isEventProcessingEnabled = false;
    PINotifierProc m_notifierProc;

    static inline std::vector<CScriptListenerBasePlugin*> s_pluginsList;
};

} // namespace ORV
