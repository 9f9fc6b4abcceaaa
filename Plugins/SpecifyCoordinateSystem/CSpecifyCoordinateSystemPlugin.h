#pragma once

#include "Common/Code/General/CSingleton.h"
#include "Core/Events/Requests/CSpecifyCoordinateSystemData.h"
#include "Core/Events/Requests/CSpecifyCoordinateSystemRequestEvent.h"
#include "Core/General/CCommandAutoPlugin.h"

namespace ORV
{

// Specify Coordinate System ('ASCS', "SpecifyCoordinateSystem"): gives the current georeferenced
// document a coordinate system, one named by issuer and code or another open document's.
class CSpecifyCoordinateSystemPlugin
    : public Core::CCommandAutoPlugin<CSpecifyCoordinateSystemData,
                                      Core::Events::CSpecifyCoordinateSystemRequestEvent>,
      public Common::CSingleton<CSpecifyCoordinateSystemPlugin>
{
public:
    static constexpr uint32_t kClassID = 'ASCS';

    CSpecifyCoordinateSystemPlugin();

    // An open, georeferenced document.
    void VerifyConditions() const override;
    void ErrorWarning(Common::CString const& summary, Common::CString const& detail) const override;
    // Asks whether a present coordinate system may be replaced; the chooser itself is not built yet,
    // so the dialog answers as cancelled.
    Core::Events::CRequestEvent* CreateEventFromGUI(QWidget* parent, Core::CPluginData const* data) override;
    Core::Events::CRequestEvent* CreateEventFromScript(Core::CScriptData const& data) override;
};

} // namespace ORV
