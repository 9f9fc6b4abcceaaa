/*
 * Gives the base class what sets level three apart, its event ID, name, script file and release
 * limit, while the notifier passes its arguments unchanged to Relay.
 */
#include "Plugins/General/CScriptListenerLevelThreePlugin.h"

#include "Common/Code/Photoshop/CHostVersion.h"

namespace ORV
{

CScriptListenerLevelThreePlugin::CScriptListenerLevelThreePlugin() : CScriptListenerBasePlugin('ASL3', Common::CString("ScriptListenerLevelThree"), &CScriptListenerLevelThreePlugin::HandleEvent) {}

bool CScriptListenerLevelThreePlugin::IsAvailable() const
{
    // Release 9 gives false and release 10 true, the same limit as level two.
    return Common::CHostVersion::GetMajorVersion() > 9;
}

Common::CString CScriptListenerLevelThreePlugin::GetStartupScriptName() const
{
    return Common::CString("OrvellaRegistrationScriptLevelThree.js");
}

void CScriptListenerLevelThreePlugin::HandleEvent(uint32_t eventID, _ADsc* descriptor, int32_t playOptions, void* data)
{
    Relay(eventID, descriptor, playOptions, data);
}

} // namespace ORV
