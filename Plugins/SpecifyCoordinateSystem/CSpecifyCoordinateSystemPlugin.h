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
    void ErrorWarning(Common::CString const& summary, Common::CString const& detail, Common::CString const& about) const override;
    // Asks whether a present coordinate system may be replaced, then runs the dialog (on `data`'s
    // choice when it is this command's record): a new request event, the caller's, when the user
    // accepted it; null for No or Cancel.
    Core::Events::CRequestEvent* CreateEventFromGUI(QWidget* parent, Core::CPluginData const* data) override;
    // The record from the script data, checked; no question and no dialog.
    Core::Events::CRequestEvent* CreateEventFromScript(Core::CScriptData const& data) override;

    // The dialog over `parent` and, when accepted, its request sent to the current document; nothing
    // is recorded. The Transform command's detour for a georeferenced document without a coordinate
    // system, and the main palette's entry, call it; errors are the caller's to report.
    static void RunDialogAndSend(QWidget* parent);
};

} // namespace ORV
