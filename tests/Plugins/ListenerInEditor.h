#pragma once

// The staged bundle's Listener inside a stand-in editor, called as the editor calls it.

#include "Host/Editor/CHostEditor.h"
#include "Plugins/General/CListenerPlugin.h"
#include "Plugins/General/CPluginEntry.h"

#include <cstdint>

namespace ListenerInEditor
{

constexpr char const kBundle[] = ORVELLA_STAGE_PREFIX "/Applications/Halvoren/Orvella/Orvella Plug-in/Orvella.plugin";

// The Listener's answer to the editor's "SP Interface" selector.
inline int32_t Call(Host::CHostEditor& engine, SPPlugin* listener, char const* selector)
{
    PSActionsPlugInMessage message{{0, listener, nullptr, engine.BasicSuite()}, nullptr};
    return ORV::CPluginEntry<ORV::CListenerPlugin>::Call(engine.BasicSuite(), [&](ORV::CListenerPlugin& plugin) {
        return plugin.Enter(kSPInterfaceCaller, selector, &message);
    });
}

// Shuts a started Listener down and forgets it.
inline void Stop(Host::CHostEditor& engine, SPPlugin* listener)
{
    if (ORV::CListenerPlugin::Exists() && ORV::CListenerPlugin::Get()->IsStarted())
        Call(engine, listener, kSPInterfaceShutdownSelector);
    ORV::CListenerPlugin::Destroy();
}

} // namespace ListenerInEditor
