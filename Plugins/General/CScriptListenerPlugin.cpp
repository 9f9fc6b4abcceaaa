/*
 * Gives the base class level one's identity and script file, with no release limit.
 */
#include "Plugins/General/CScriptListenerPlugin.h"

namespace ORV
{

// The static HandleEvent hides the base's member of that name, so its address fits PINotifierProc.
CScriptListenerPlugin::CScriptListenerPlugin() : CScriptListenerBasePlugin('ASL1', Common::CString("ScriptListener"), &CScriptListenerPlugin::HandleEvent) {}

bool CScriptListenerPlugin::IsAvailable() const
{
    return true;
}

Common::CString CScriptListenerPlugin::GetStartupScriptName() const
{
    return Common::CString("OrvellaRegistrationScriptLevelOne.js");
}

void CScriptListenerPlugin::HandleEvent(uint32_t eventID, _ADsc* descriptor, int32_t playOptions, void* data)
{
    Relay(eventID, descriptor, playOptions, data);
}

} // namespace ORV
