/*
 * Builds the Transform request either from a dialog or from script data. The dialog path turns a
 * georeferenced document without a coordinate system over to the Specify Coordinate System dialog;
 * otherwise it scans the layers, prepares a record from the previous one or from the document, and
 * wraps the dialog's result in a new event. The script path goes straight from the data to the
 * event.
 */
#include "Plugins/Reprojection/CTransformPlugin.h"

#include "Plugins/SpecifyCoordinateSystem/CSpecifyCoordinateSystemPlugin.h"

#include "Common/Code/GUI/CParentWindow.h"
#include "Common/Code/GUI/QtDialogExecWrapper.h"
#include "Common/Code/Photoshop/CDocumentDesc.h"
#include "Common/Code/Photoshop/CLayerDesc.h"
#include "Common/Code/Photoshop/CLayerPropertyDesc.h"
#include "Common/Code/Photoshop/CPathDesc.h"
#include "Core/General/CDocument.h"
#include "Core/General/CGeoreferenceFile.h"
#include "Plugins/Reprojection/CGeoPropertiesDialog.h"
#include "Plugins/Reprojection/CReprojectionFilter.h"
#include "Plugins/SpecifyCoordinateSystem/CSpecifyCoordinateSystemPlugin.h"

#include <QObject>

#include <memory>

namespace ORV
{

namespace
{
// Translated on the first call rather than during static initialisation, when no translator need
// be installed yet; the text is then kept for the rest of the run.
Common::CString const& kCommandName()
{
    static Common::CString const text(QObject::tr("Transform"));
    return text;
}

} // namespace

CTransformPlugin::CTransformPlugin() : CCommandAutoPlugin(kClassID, "Transform") {}

CTransformPlugin::~CTransformPlugin() = default;

void CTransformPlugin::VerifyConditions() const
{
    CCommandAutoPlugin::VerifyConditions();
    Core::CDocumentList::Get()->GetCurrentDocument()->IsTransformationEnabled(true);
}

void CTransformPlugin::ErrorWarning(Common::CString const& summary, Common::CString const& detail, Common::CString const& about) const
{
    Core::ShowCommandAbortedWarning(summary, detail, kCommandName(), about);
}

bool CTransformPlugin::IsRasterizationRequired()
{
    using Common::Photoshop::CLayerDesc;
    // The scan moves the selection, so the ID is kept to restore it at the end.
    int32_t const selected = CLayerDesc::GetLayerID();
    int32_t const count = Common::Photoshop::CDocumentDesc::GetDocumentNumberLayersByID(
        Common::Photoshop::CDocumentDesc::GetCurrentDocumentID());
    bool required = false;
    // Indexes start at 1 and the scan ends at the first hit: with three layers and a vector mask
    // on the second, layers 1 and 2 are selected and 3 is not visited.
    for (int32_t index = 1; index <= count && !required; ++index)
    {
        // IsVectorMask takes no layer argument, so the layer to test has to be selected first.
        CLayerDesc::SelectLayerByIndex(index);
        required = Common::Photoshop::CPathDesc::IsVectorMask() ||
                   Reprojection::CReprojectionFilter::NeedsRasterising(
                       Common::Photoshop::CLayerPropertyDesc::GetLayerPropertiesByIndexes(-1, index));
    }
    CLayerDesc::SelectLayerByID(selected);
    return required;
}

Core::Events::CRequestEvent* CTransformPlugin::CreateEventFromGUI(QWidget*, Core::CPluginData const* previous)
{
    Core::CDocument* const document = Core::CDocumentList::Get()->GetCurrentDocument();
    if (document == nullptr)
        return nullptr;
    // Without a coordinate system there is nothing to transform from: the user is offered to give
    // the document one instead.
    if (document->IsGeoreferenced() && !document->HasCoordinateSystem())
    {
        Common::GUI::CParentWindow const parent;
        CSpecifyCoordinateSystemPlugin::RunDialogAndSend(parent.AsDialogParent());
        return nullptr;
    }
    bool const rasterize = IsRasterizationRequired();
    std::unique_ptr<CTransformationData> record;
    // The cast gives null both for no previous data and for data of another type; the values are
    // then estimated from the document. A matching record is copied, which leaves the caller's
    // object unchanged.
    if (auto const* recorded = dynamic_cast<CTransformationData const*>(previous))
        record = std::make_unique<CTransformationData>(*recorded);
    else
    {
        record = std::make_unique<CTransformationData>();
        record->CalculateFromDocument();
    }
    // Set for both kinds of record: a recorded flag may describe other layers than those scanned
    // now.
    record->SetRasterizationRequired(rasterize);
    Common::GUI::CParentWindow parent;
    Reprojection::CGeoPropertiesDialog dialog(*record, parent.AsDialogParent(), nullptr, true, 0);
    if (QtDialogExecWrapper::exec(&dialog) != 1)
        return nullptr;
    return new Core::Events::CTransformRequestEvent(dialog.GetData());
}

Core::Events::CRequestEvent* CTransformPlugin::CreateEventFromScript(Core::CScriptData const& script)
{
    return new Core::Events::CTransformRequestEvent(CTransformationData(script));
}

} // namespace ORV
