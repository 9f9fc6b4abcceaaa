#include "Plugins/General/CListenerPlugin.h"

namespace ORV
{

CListenerPlugin::CListenerPlugin() : Core::CPSAutoPlugin('HLal', Common::CString("Listener")) {}

CListenerPlugin::~CListenerPlugin() = default;

int32_t CListenerPlugin::HandleUserAction(PIActionParameters*)
{
    return -128;
}

} // namespace ORV
