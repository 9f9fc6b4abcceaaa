#pragma once

#include "Host/Loader/CBundleLoader.h"
#include "Platform/Photoshop/PIResults.h"

#include <ostream>
#include <string>
#include <vector>

namespace Host
{
class CHostEngine;
}

namespace Host::Loader
{

// The editor's calls of a loaded bundle's plug-ins over a session: at launch "SP Interface" /
// "Startup" to each plug-in the manifest starts with the editor, then the launch notification
// ('Ntfy' with 'What' = 'Ntfy':'FrId'); another automation plug-in gets "Startup" before its first
// "Do It"; idle calls after each step; at quit "Shutdown" to every started automation plug-in, the
// last started first, then the bundle's unload. Every call is printed and kept with its result.
class CPluginSequence
{
public:
    struct SCall
    {
        std::string plugin;
        std::string call;
        PIResult result;
    };

    CPluginSequence(CHostEngine& engine, CBundleLoader& bundle, std::ostream* out);
    ~CPluginSequence();
    CPluginSequence(CPluginSequence const&) = delete;
    CPluginSequence& operator=(CPluginSequence const&) = delete;

    void Launch();
    // "SP Interface" selectors of one automation plug-in. A plug-in counts as started once its
    // "Startup" answered 0, until its "Shutdown".
    PIResult Startup(CBundleLoader::SPlugin& plugin);
    PIResult Shutdown(CBundleLoader::SPlugin& plugin);
    // "About" to the automation plug-in of that name; false when there is none.
    bool About(std::string const& name, PIResult& result);
    // "Do It" to the automation plug-in of that name as its menu item calls it: outside any play,
    // its dialogs shown, no descriptor. recorded receives the descriptor it handed back for
    // recording, as text (empty for none), and recordOption its record option. False when there is
    // no such plug-in.
    bool DoIt(std::string const& name, PIResult& result, std::string& recorded, int32_t& recordOption);
    void Idle();
    // True while a call of a plug-in runs (its own work may let the editor's loop run meanwhile).
    bool IsCalling() const { return m_callDepth > 0; }
    // Shutdown in reverse order of start-up, then the unload. Runs once.
    void Quit();

    bool IsStarted(CBundleLoader::SPlugin const& plugin) const;
    std::vector<SCall> const& Calls() const { return m_calls; }

private:
    PIResult CallInterface(CBundleLoader::SPlugin& plugin, char const* selector);
    void Observed(SPPlugin* plugin, std::string const& call, bool before, PIResult result);
    void Record(std::string const& plugin, std::string const& call, PIResult result);
    CBundleLoader::SPlugin* FindByRef(SPPlugin* ref);

    CHostEngine& m_engine;
    CBundleLoader& m_bundle;
    std::ostream* m_out;
    std::vector<CBundleLoader::SPlugin*> m_started;
    std::vector<SCall> m_calls;
    bool m_quit = false;
    int m_callDepth = 0;
};

} // namespace Host::Loader
