#pragma once

#include "Core/General/CErrorReport.h"
#include "Core/General/CPSAutoPlugin.h"
#include "Core/General/CScriptSuiteBridge.h"
#include "Plugins/General/PluginSingletons.h"

#include <exception>

namespace ORV
{

// One editor call of an exported entry: the plug-in object is made on first use and marked current
// for the call, the call goes to its framework's dispatcher, and every error that leaves the
// dispatcher is shown in a warning box and turned into a result, so nothing the product throws
// reaches the editor. The same pattern serves the automation, filter and selection entries.
template <class Plugin> class CPluginEntry
{
public:
    // `basic`: the editor's basic suite the call came with (may be null).
    template <class Dispatch> static int32_t Call(SPBasicSuite const* basic, Dispatch&& dispatch) noexcept
    {
        int32_t const result = Guarded(true, [&] {
            RegisterPluginSingletons();
            Core::CScriptSuiteBridge::EnterCall(basic);
            return AsCurrent(dispatch);
        });
        try
        {
            Core::CScriptSuiteBridge::LeaveCall(Core::CPSAutoPlugin::IsSetUp());
        }
        catch (...)
        {
        }
        return result;
    }

    // One call of an automation plug-in's entry: the editor's message goes to the plug-in's Enter.
    static int32_t Automation(char const* caller, char const* selector, void* message) noexcept
    {
        auto const* header = static_cast<PSActionsPlugInMessage const*>(message);
        return Call(header ? header->d.basic : nullptr,
                    [&](Plugin& plugin) { return plugin.Enter(caller, selector, message); });
    }

    // The 16-bit result a filter entry writes for a result: the low 16 bits, except that a failure
    // whose low 16 bits are all 0 is 1, never success.
    static int16_t FilterResult(int32_t code) noexcept
    {
        auto const low = static_cast<int16_t>(code & 0xFFFF);
        return code != 0 && low == 0 ? int16_t{1} : low;
    }

    // One call of a notifier the plug-in registered: the same clauses, except that a platform
    // error shows its message without the details; the editor's own operation then goes on.
    template <class Dispatch> static void Notify(Dispatch&& dispatch) noexcept
    {
        Guarded(false, [&] { return AsCurrent(dispatch); });
    }

private:
    template <class Dispatch> static int32_t AsCurrent(Dispatch& dispatch)
    {
        Plugin* const plugin = Plugin::Create();
        plugin->SetPluginCurrent(true);
        struct Leave
        {
            Plugin* plugin;
            ~Leave()
            {
                try
                {
                    plugin->SetPluginCurrent(false);
                }
                catch (...)
                {
                }
            }
        } const leave{plugin};
        return dispatch(*plugin);
    }

    // Every error that leaves the call is shown in a warning box and turned into a result.
    template <class Body> static int32_t Guarded(bool detailedPlatformErrors, Body&& body) noexcept
    {
        try
        {
            return body();
        }
        catch (...)
        {
            return Core::CErrorReport::ShowCurrent(detailedPlatformErrors);
        }
    }
};

} // namespace ORV
