#pragma once

#include "Common/Code/General/CRefClass.h"
#include "Common/Code/Photoshop/CPSPlugin.h"
#include "Platform/Photoshop/PIActionsPlugin.h"

namespace ORV::Core
{

// Base of every automation plug-in of the bundle. Enter turns the editor's call into About,
// Startup, Shutdown or the plug-in's user action. The first automation plug-in to start sets the
// product up (the unload guard, the editor's suites, the Qt application, the duplicate check, the
// install-folder warning, the singletons, the coordinate platform and its data source, the document
// list's registration); the last to shut down cleans it up. The class-wide count holds the number
// of started automation plug-ins.
class CPSAutoPlugin : public Common::Photoshop::CPSPlugin, public Common::CRefClass<CPSAutoPlugin>
{
public:
    CPSAutoPlugin(uint32_t classID, Common::CString const& name);
    ~CPSAutoPlugin() override;

    SPPlugin* GetPluginRef() const override { return m_pluginRef; }
    virtual void AddNotifier(Common::CString const&) {}
    // True when this call started the plug-in, false when it was started already. A failed set-up
    // leaves it not started and the count unchanged.
    virtual bool OnStartup(SPBasicSuite* basic);
    virtual void FirstPluginInit(SPBasicSuite* basic);
    virtual void OnShutdown(SPBasicSuite* basic);
    virtual void LastPluginCleanup(SPBasicSuite* basic);
    virtual int32_t HandleUserAction(PIActionParameters* parameters) = 0;
    virtual int32_t Enter(char const* caller, char const* selector, void* message);

    bool IsStarted() const { return m_isStarted; }
    bool IsShuttingDown() const { return m_isShuttingDown; }
    // Whether the current plug-in is an automation plug-in that is shutting down; false for none
    // and for a plug-in of another kind (a filter run, for one).
    static bool IsCurrentPluginShuttingDown();

    // The set-up's and clean-up's steps.
    static void AcquireSuites(SPBasicSuite* basic);
    static void ReleaseSuites(SPBasicSuite* basic);
    static void CreateSingletons();
    static void DeleteSingletons();
    static void RegisterHandlers();
    static void ReloadPlugin(SPBasicSuite*) {}

    // Runs a script file through the editor, silently; an editor error is thrown as CPSException.
    static void RunScript(Common::CString const& path);
    // Plays the recorded action of that name in the action set of that name, silently; an editor
    // error is thrown as CPSException.
    static void RunAction(Common::CString const& action, Common::CString const& actionSet);

    // True while the coordinate platform this product started is loaded; a repository loaded
    // without it is another copy's.
    static bool HasLoadedPlatform() { return s_loadedPlatform; }
    // True while an automation plug-in is started.
    static bool IsSetUp();

    // The About box ("SP Interface" / "About"), which the plug-ins above this library show.
    static void SetAboutBox(void (*show)()) { s_showAbout = show; }

    // "More than one %1 plug-in has been detected.\n\nPlease quit %2 and remove any duplicates from
    // the %3's Plug-ins folder." with the product and editor names filled in.
    static Common::CString DuplicatePluginMessage();
    // Why the About box does not open after a failed start-up.
    static Common::CString NotStartedAboutMessage();
    static Common::CString const& kNonLatinFolderWarningMessage();

private:
    static void RefuseSecondCopy();
    // Stops the coordinate platform this product started; a later set-up starts it afresh.
    static void StopPlatform();
    static void WarnOfNonLatinFolder();

    SPPlugin* m_pluginRef = nullptr;
    bool m_isStarted = false;
    bool m_isShuttingDown = false;

    static inline bool s_loadedPlatform = false;
    static inline void (*s_showAbout)() = nullptr;
};

} // namespace ORV::Core
