#include "Plugins/SpecifyCoordinateSystem/CSpecifyCoordinateSystemPlugin.h"

#include "Core/General/CDocument.h"

namespace ORV
{

CSpecifyCoordinateSystemPlugin::CSpecifyCoordinateSystemPlugin()
    : CCommandAutoPlugin(kClassID, "SpecifyCoordinateSystem")
{
}

void CSpecifyCoordinateSystemPlugin::VerifyConditions() const
{
    CCommandAutoPlugin::VerifyConditions();
    Core::CDocumentList::Get()->GetCurrentDocument()->IsSpecifyCoordinateSystemEnabled(true);
}

void CSpecifyCoordinateSystemPlugin::ErrorWarning(Common::CString const& summary,
                                                  Common::CString const& detail) const
{
    Core::ShowCommandAbortedWarning(summary, detail, QObject::tr("Specify Coordinate System"));
}

Core::Events::CRequestEvent* CSpecifyCoordinateSystemPlugin::CreateEventFromGUI(QWidget* parent,
                                                                                Core::CPluginData const*)
{
    Core::CDocumentList::Get()->GetCurrentDocument()->VerifyOverrideCoordinateSystem(parent);
    return nullptr;
}

Core::Events::CRequestEvent*
CSpecifyCoordinateSystemPlugin::CreateEventFromScript(Core::CScriptData const& data)
{
    return new Core::Events::CSpecifyCoordinateSystemRequestEvent(CSpecifyCoordinateSystemData(data));
}

} // namespace ORV
