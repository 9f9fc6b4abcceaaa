/*
 * Drives the plug-ins of a bundle through a session and logs each call with its result. Calls made
 * here go straight to the entry pointer and are recorded on the spot; calls made through
 * CPluginCalls arrive by way of the observer. m_started holds pointers to the bundle's rows in
 * order of start-up, so those rows must stay in place while the sequence lives. The bundle must be
 * registered before Launch, since messages and lookups use each row's ref.
 */
#include "Host/Loader/CPluginSequence.h"

#include "Host/Engine/CDescriptor.h"
#include "Host/Engine/CHostEngine.h"
#include "Host/Suites/CPluginCalls.h"
#include "Platform/Photoshop/PIActionsPlugin.h"
#include "Platform/Photoshop/PICodes.h"

#include <algorithm>

namespace Host::Loader
{

CPluginSequence::CPluginSequence(CHostEngine& engine, CBundleLoader& bundle, std::ostream* out)
    : m_engine(engine), m_bundle(bundle), m_out(out)
{
    // The callback captures this object, so the destructor has to take it back.
    CPluginCalls::SetObserver([this](SPPlugin* plugin, std::string const& call, bool before, PIResult result) {
        Observed(plugin, call, before, result);
    });
}

CPluginSequence::~CPluginSequence()
{
    CPluginCalls::SetObserver(nullptr);
}

void CPluginSequence::Launch()
{
    for (CBundleLoader::SPlugin& plugin : m_bundle.Plugins())
    {
        if (plugin.row.startup && plugin.row.protocol == CBundleManifest::EProtocol::eAutomation)
            Startup(plugin);
    }
    // The launch is told to every notifier, as an event nobody executes.
    if (!m_engine.FindExecutor('Ntfy'))
        m_engine.RegisterExecutor('Ntfy', [](CPlayContext&) { return kPINoError; });
    CDescriptor launched;
    launched.Put('What', CValue::Enumerated('Ntfy', 'FrId'));
    Record("editor", "Ntfy FrId", m_engine.Play('Ntfy', &launched, kPIDialogSilent));
}

// Asking again for a started plug-in makes no call. A plug-in whose start-up failed is not listed,
// so the next request tries again.
PIResult CPluginSequence::Startup(CBundleLoader::SPlugin& plugin)
{
    if (IsStarted(plugin))
        return kPINoError;
    PIResult const result = CallInterface(plugin, kSPInterfaceStartupSelector);
    if (result == kPINoError)
        m_started.push_back(&plugin);
    return result;
}

PIResult CPluginSequence::Shutdown(CBundleLoader::SPlugin& plugin)
{
    PIResult const result = CallInterface(plugin, kSPInterfaceShutdownSelector);
    // Removed whatever the plug-in answered; otherwise the loop in Quit would not end when a
    // shutdown fails.
    m_started.erase(std::remove(m_started.begin(), m_started.end(), &plugin), m_started.end());
    return result;
}

// `result` is written only when the method returns true.
bool CPluginSequence::About(std::string const& name, PIResult& result)
{
    CBundleLoader::SPlugin* plugin = m_bundle.Find(name);
    if (!plugin || plugin->row.protocol != CBundleManifest::EProtocol::eAutomation)
        return false;
    result = CallInterface(*plugin, kSPInterfaceAboutSelector);
    return true;
}

bool CPluginSequence::DoIt(std::string const& name, PIResult& result, std::string& recorded, int32_t& recordOption)
{
    CBundleLoader::SPlugin* plugin = m_bundle.Find(name);
    if (!plugin || plugin->row.protocol != CBundleManifest::EProtocol::eAutomation)
        return false;
    // The answer to the start-up is recorded but does not hold back "Do It".
    if (!IsStarted(*plugin))
        Startup(*plugin);
    // The record option starts as the editor's "dialog required"; the plug-in says what to record.
    PIActionParameters parameters{kPIDialogDisplay, kPIDialogDisplay, nullptr};
    PSActionsPlugInMessage message{{0, plugin->ref, nullptr, m_engine.BasicSuite()}, &parameters};
    auto const entry = reinterpret_cast<PIAutomationEntry>(plugin->entry);
    result = entry(kPSPhotoshopCaller, kPSDoItSelector, &message);
    Record(plugin->row.name, std::string(kPSPhotoshopCaller) + " " + kPSDoItSelector, result);
    recorded.clear();
    recordOption = parameters.recordInfo;
    // The plug-in leaves its descriptor with the engine. The text is taken first, because `left`
    // is no longer valid once the descriptor is freed.
    if (CDescriptor const* left = m_engine.FindDescriptor(parameters.descriptor))
    {
        recorded = left->ToText();
        m_engine.FreeDescriptor(parameters.descriptor);
    }
    return true;
}

void CPluginSequence::Idle()
{
    m_engine.RunIdle();
}

void CPluginSequence::Quit()
{
    if (m_quit)
        return;
    // Set before any plug-in is called, so a Quit that comes in during a shutdown returns at once.
    m_quit = true;
    // Shutdown takes the last entry off the list, so the loop moves on: started A, B, C, shut down
    // C, B, A.
    while (!m_started.empty())
        Shutdown(*m_started.back());
    m_bundle.Unload();
    // IsLoaded asks the system again, so the log shows whether the unload took effect.
    Record("editor", m_bundle.IsLoaded() ? "unload (the bundle stays loaded)" : "unload", kPINoError);
}

bool CPluginSequence::IsStarted(CBundleLoader::SPlugin const& plugin) const
{
    return std::find(m_started.begin(), m_started.end(), &plugin) != m_started.end();
}

PIResult CPluginSequence::CallInterface(CBundleLoader::SPlugin& plugin, char const* selector)
{
    PSActionsPlugInMessage message{{0, plugin.ref, nullptr, m_engine.BasicSuite()}, nullptr};
    auto const entry = reinterpret_cast<PIAutomationEntry>(plugin.entry);
    PIResult const result = entry(kSPInterfaceCaller, selector, &message);
    Record(plugin.row.name, std::string(kSPInterfaceCaller) + " " + selector, result);
    return result;
}

void CPluginSequence::Observed(SPPlugin* ref, std::string const& call, bool before, PIResult result)
{
    // Counted before the lookup, so calls of plug-ins from outside this bundle also make IsCalling
    // true.
    if (before)
        ++m_callDepth;
    else if (m_callDepth > 0)
        --m_callDepth;
    CBundleLoader::SPlugin* plugin = FindByRef(ref);
    if (!plugin)
        return;
    // Recorded on return, so a nested call is logged ahead of the one that contains it.
    if (!before)
    {
        Record(plugin->row.name, call, result);
        return;
    }
    // A play can reach an automation plug-in that has not started yet. Its "Startup" is sent here,
    // before the "Do It" that is about to run.
    if (call == kPSDoItSelector && plugin->row.protocol == CBundleManifest::EProtocol::eAutomation)
        Startup(*plugin);
}

// A printed line looks like "  call Listener: SP Interface Startup -> 0".
void CPluginSequence::Record(std::string const& plugin, std::string const& call, PIResult result)
{
    m_calls.push_back(SCall{plugin, call, result});
    if (m_out)
        *m_out << "  call " << plugin << ": " << call << " -> " << result << "\n";
}

// Finds rows by pointer identity, so it works only after the loader has registered them; null
// means a plug-in of another origin.
CBundleLoader::SPlugin* CPluginSequence::FindByRef(SPPlugin* ref)
{
    for (CBundleLoader::SPlugin& plugin : m_bundle.Plugins())
    {
        if (plugin.ref == ref)
            return &plugin;
    }
    return nullptr;
}

} // namespace Host::Loader
