/*
 * Gives the base class level two's event ID, name, script file and release limit; registration and
 * forwarding are the base's, reached from the notifier through Relay.
 */
#include "Plugins/General/CScriptListenerLevelTwoPlugin.h"

#include "Common/Code/Photoshop/CHostVersion.h"

namespace ORV
{

CScriptListenerLevelTwoPlugin::CScriptListenerLevelTwoPlugin() : CScriptListenerBasePlugin('ASL2', Common::CString("ScriptListenerLevelTwo"), &CScriptListenerLevelTwoPlugin::HandleEvent) {}

bool CScriptListenerLevelTwoPlugin::IsAvailable() const
{
    // Release 9 gives false, which leaves level two out of Available; release 10 gives true.
    return Common::CHostVersion::GetMajorVersion() > 9;
}

Common::CString CScriptListenerLevelTwoPlugin::GetStartupScriptName() const
{
    return Common::CString("OrvellaRegistrationScriptLevelTwo.js");
}

void CScriptListenerLevelTwoPlugin::HandleEvent(uint32_t eventID, _ADsc* descriptor, int32_t playOptions, void* data)
{
    Relay(eventID, descriptor, playOptions, data);
}

} // namespace ORV
