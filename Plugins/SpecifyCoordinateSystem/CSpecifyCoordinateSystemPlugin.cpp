/*
 * Turns the choice of a coordinate system into a request event, from the dialog or from script
 * data, and returns it to the caller, except in RunDialogAndSend, which dispatches the event
 * itself. The GUI path has the current document agree to an override before it opens the dialog.
 * The script path goes straight to the record.
 */
#include "Plugins/SpecifyCoordinateSystem/CSpecifyCoordinateSystemPlugin.h"

#include "Common/Code/Events/CEventDispatcher.h"
#include "Core/General/CDocument.h"
#include "Plugins/SpecifyCoordinateSystem/CSpecifyCoordinateSystemDialog.h"

#include <memory>

namespace ORV
{

CSpecifyCoordinateSystemPlugin::CSpecifyCoordinateSystemPlugin()
    : CCommandAutoPlugin(kClassID, "SpecifyCoordinateSystem")
{
}

void CSpecifyCoordinateSystemPlugin::VerifyConditions() const
{
    CCommandAutoPlugin::VerifyConditions();
    // The current document is dereferenced here without a null test, so the base class check has
    // to come first.
    Core::CDocumentList::Get()->GetCurrentDocument()->IsSpecifyCoordinateSystemEnabled(true);
}

void CSpecifyCoordinateSystemPlugin::ErrorWarning(Common::CString const& summary,
                                                  Common::CString const& detail, Common::CString const& about) const
{
    Core::ShowCommandAbortedWarning(summary, detail, QObject::tr("Specify Coordinate System"), about);
}

Core::Events::CRequestEvent* CSpecifyCoordinateSystemPlugin::CreateEventFromGUI(QWidget* parent,
                                                                                Core::CPluginData const* data)
{
    Core::CDocument* const document = Core::CDocumentList::Get()->GetCurrentDocument();
    if (document == nullptr || !document->VerifyOverrideCoordinateSystem(parent))
        return nullptr;
    // The cast gives null both for null data and for another command's record; the dialog then
    // gets no earlier choice.
    CSpecifyCoordinateSystemDialog dialog(parent, dynamic_cast<CSpecifyCoordinateSystemData const*>(data));
    if (dialog.Run() != QDialog::Accepted)
        return nullptr;
    return new Core::Events::CSpecifyCoordinateSystemRequestEvent(
        CSpecifyCoordinateSystemData(dialog.GetGeoreferenceInfo()));
}

void CSpecifyCoordinateSystemPlugin::RunDialogAndSend(QWidget* parent)
{
    std::unique_ptr<Core::Events::CRequestEvent> event(Create()->CreateEventFromGUI(parent, nullptr));
    // Null means no document or no accepted choice. release() gives up ownership, so the event
    // must not be used after this call.
    if (event)
        Common::Events::CEventDispatcher::SendEvent(event.release());
}

Core::Events::CRequestEvent*
CSpecifyCoordinateSystemPlugin::CreateEventFromScript(Core::CScriptData const& data)
{
    return new Core::Events::CSpecifyCoordinateSystemRequestEvent(CSpecifyCoordinateSystemData(data));
}

} // namespace ORV
