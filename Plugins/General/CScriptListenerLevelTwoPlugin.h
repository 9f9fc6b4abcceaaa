#pragma once

#include "Common/Code/General/CSingleton.h"
#include "Plugins/General/CScriptListenerBasePlugin.h"

namespace ORV
{

// The script listener of level two, available from editor release 10 on ('ASL2', "ScriptListenerLevelTwo").
class CScriptListenerLevelTwoPlugin : public CScriptListenerBasePlugin, public Common::CSingleton<CScriptListenerLevelTwoPlugin>
{
public:
    CScriptListenerLevelTwoPlugin();

    bool IsAvailable() const override;
    Common::CString GetStartupScriptName() const override;

    // The editor's notifier of this level; `data` is the listener.
    static void HandleEvent(uint32_t eventID, _ADsc* descriptor, int32_t playOptions, void* data);
};

} // namespace ORV
