#pragma once

#include "Common/Code/General/CSingleton.h"
#include "Plugins/General/CScriptListenerBasePlugin.h"

namespace ORV
{

// The script listener of level one, available with every editor ('ASL1', "ScriptListener").
class CScriptListenerPlugin : public CScriptListenerBasePlugin, public Common::CSingleton<CScriptListenerPlugin>
{
public:
    CScriptListenerPlugin();

    bool IsAvailable() const override;
    Common::CString GetStartupScriptName() const override;

    // The editor's notifier of this level; `data` is the listener.
    static void HandleEvent(uint32_t eventID, _ADsc* descriptor, int32_t playOptions, void* data);
};

} // namespace ORV
