#pragma once

#include "Common/Code/General/CSingleton.h"
#include "Plugins/General/CScriptListenerBasePlugin.h"

namespace ORV
{

// The script listener of level three, available from editor release 10 on ('ASL3', "ScriptListenerLevelThree").
class CScriptListenerLevelThreePlugin : public CScriptListenerBasePlugin, public Common::CSingleton<CScriptListenerLevelThreePlugin>
{
public:
    CScriptListenerLevelThreePlugin();

    bool IsAvailable() const override;
    Common::CString GetStartupScriptName() const override;

    // The editor's notifier of this level; `data` is the listener.
    static void HandleEvent(uint32_t eventID, _ADsc* descriptor, int32_t playOptions, void* data);
};

} // namespace ORV
