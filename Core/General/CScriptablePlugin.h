#pragma once

#include "Common/Code/General/CString.h"

#include <cstdint>
#include <exception>

class QWidget;

namespace ORV::Core
{

class CPluginData;
class CScriptData;

namespace Events
{
class CRequestEvent;
}

// A command that can be built from script data or from its dialog, and that can run as one named
// History state of the current document.
class CScriptablePlugin
{
public:
    CScriptablePlugin() = default;
    virtual ~CScriptablePlugin() = default;
    CScriptablePlugin(CScriptablePlugin const&) = delete;
    CScriptablePlugin& operator=(CScriptablePlugin const&) = delete;

    // A new request event of the command, the caller's; null when the user cancelled the dialog.
    virtual Events::CRequestEvent* CreateEventFromScript(CScriptData const& data) = 0;
    virtual Events::CRequestEvent* CreateEventFromGUI(QWidget* parent, CPluginData const* data) = 0;
    // The work of a named History state; nothing by default.
    virtual void Execute() {}

    // Runs Execute inside one History state of the current document named `name`: true when the
    // editor reports success, false when it was cancelled or Execute failed. An error of Execute is
    // shown once the editor's call has returned; editor errors other than a cancel throw.
    bool ExecuteEx(Common::CString const& name);
    // A History state named `name` around no change (with the default Execute).
    bool AddHistoryPaletteEntry(Common::CString const& name) { return ExecuteEx(name); }

    // The editor's callback inside the History state; `data` is the plug-in. Nothing crosses into the
    // editor: an error of Execute is kept for ExecuteEx and answered with -128.
    static int32_t SuspendHistoryCallback(void* data);

private:
    void ReportKeptError();

    std::exception_ptr m_executeError;
};

} // namespace ORV::Core
