#pragma once

#include "Host/Loader/CBundleLoader.h"
#include "Host/Loader/CPluginSequence.h"
#include "Host/Loader/CScriptSuite.h"
#include "Host/Program/CBundleSteps.h"

#include <QTemporaryDir>

#include <memory>
#include <ostream>
#include <string>

namespace Host
{
class CHostEngine;
}

namespace Host::Program
{

// One run of the editor with its plug-in bundle: the application bundle the editor lays out for
// itself (its Contents/Info.plist gives the version 'capp' answers), the bundle found, loaded and
// listed, the script suite, and the editor's calls from launch to quit.
class CEditorSession
{
public:
    struct SOptions
    {
        std::string bundle;   // --bundle PATH (empty: ORVELLA_BUNDLE, then the installation)
        bool noBundle = false; // --no-bundle: the editor alone
        bool trace = false;    // --trace: the product's diagnostics too
    };

    CEditorSession(CHostEngine& engine, std::ostream& out, std::ostream& err);
    ~CEditorSession();
    CEditorSession(CEditorSession const&) = delete;
    CEditorSession& operator=(CEditorSession const&) = delete;

    // Lays out the application bundle, then (unless noBundle) loads the bundle and launches its
    // plug-ins. False, with the reason printed, when the bundle cannot be used; nothing of it was
    // called then.
    bool Open(SOptions const& options);
    // The steps a script may play with the bundle; null without one.
    IScriptSteps* Steps() { return m_steps.get(); }
    // Quit: "Shutdown" to the started plug-ins, then the unload.
    void Close();

    Loader::CPluginSequence* Sequence() { return m_sequence.get(); }
    // A person answers the product's boxes and dialogs from now on (false: the script does).
    void SetInteractive(bool interactive)
    {
        if (m_suite)
            m_suite->SetInteractive(interactive);
    }
    // The loaded bundle; null without one.
    Loader::CBundleLoader* Bundle() { return m_loader.get(); }

    // Writes <folder>/Contents/Info.plist with the version as CFBundleVersion.
    static bool WriteApplicationBundle(std::string const& folder, std::string const& version);

private:
    CHostEngine& m_engine;
    std::ostream& m_out;
    std::ostream& m_err;
    QTemporaryDir m_applicationFolder;
    std::unique_ptr<Loader::CBundleLoader> m_loader;
    std::unique_ptr<Loader::CScriptSuite> m_suite;
    std::unique_ptr<Loader::CPluginSequence> m_sequence;
    std::unique_ptr<CBundleSteps> m_steps;
};

} // namespace Host::Program
