/*
 * Runs the georeference dialog as a Photoshop filter. OnStart checks the command, then RunDialog
 * describes the document, shows the dialog modally and passes an accepted result to StoreOutcome.
 * The description has two sources: the host's filter record gives size, colour mode, depth and
 * preview, and the current document adds its name, reprojection support and georeference.
 */
#include "Plugins/GCP/CGCPFilter.h"

#include "Common/Code/GUI/CParentWindow.h"
#include "Common/Code/GUI/QtDialogExecWrapper.h"
#include "Common/Code/Photoshop/CPSException.h"
#include "Core/General/CDocument.h"
#include "Core/General/CDocumentList.h"
#include "Core/General/CFileFormatInfo.h"
#include "Core/General/CFormatsDB.h"
#include "Core/General/CGeoreferenceFile.h"
#include "Core/General/CScriptSuiteBridge.h"
#include "Core/General/FormatCapabilities.h"
#include "Plugins/GCP/CCanvasScriptClick.h"
#include "Plugins/GCP/CGCPDialog.h"
#include "Plugins/GCP/CGCPPreviewReader.h"
#include "Plugins/GCP/CPointTableScriptCell.h"
#include "Platform/Photoshop/PIDocumentDesc.h"

namespace ORV::GCP
{

CGCPFilter::CGCPFilter() : Core::CPSFilterPlugin('HLgf', Common::CString("GCP"))
{
    // A script's clicks on the dialog's image are played by the canvas, its cell texts and reads by
    // the table.
    Core::CScriptSuiteBridge::SetCanvasPlayer(&CCanvasScriptClick::Play);
    Core::CScriptSuiteBridge::SetCellPlayer(&CPointTableScriptCell::Play);
    Core::CScriptSuiteBridge::SetCellReader(&CPointTableScriptCell::Read);
}

CGCPFilter::~CGCPFilter() = default;

void CGCPFilter::GetCommand(uint32_t& type, uint32_t& value)
{
    ReadCommand(kCommandKey, type, value);
}

int32_t CGCPFilter::OnStart()
{
    // A value still at 'null' counts as the georeference command, so the dialog opens without an
    // explicit one. Other values throw before the document is read.
    uint32_t type = 'null';
    uint32_t value = 'null';
    GetCommand(type, value);
    if (value != kCommandGeoreference && value != 'null')
        throw Common::Photoshop::CPSException(kErrorBadParameters, __FILE__, __LINE__);
    return static_cast<int32_t>(RunDialog());
}

CGCPDocumentInfo CGCPFilter::DescribeDocument(FilterRecord const& record)
{
    CGCPDocumentInfo info;
    if (ReadImageDocumentDesc const* document = record.documentInfo)
    {
        info.m_geometry = Common::Photoshop::CDocumentGeometry(document->bounds.right - document->bounds.left,
                                                               document->bounds.bottom - document->bounds.top,
                                                               static_cast<int>(document->resolution));
        info.m_colourMode = document->imageMode;
        info.m_colourDepth = document->depth;
    }
    info.m_preview = CGCPPreviewReader::Read(record, QSize(250, 250));
    // The description keeps a pointer to the record, so it must not be used after the record is
    // gone.
    info.m_record = &record;
    DescribeProductDocument(info);
    return info;
}

void CGCPFilter::DescribeProductDocument(CGCPDocumentInfo& info)
{
    Core::CDocument const* const document =
        Core::CDocumentList::Exists() ? Core::CDocumentList::Get()->GetCurrentDocument() : nullptr;
    // The early returns keep the struct's defaults: without a georeference, m_formatStoresPoints
    // stays true.
    if (!document)
        return;
    info.m_name = document->GetName();
    info.m_supportsReprojection = document->SupportsReprojection();
    if (!document->IsGeoreferenced())
        return;
    Core::Geo::CGeoreferenceFile const& file = *document->GetGeoreference();
    // The cast copies just the CGeoreferenceInfo part of the file object, so the dialog edits its
    // own copy.
    info.m_georeference = static_cast<Core::Geo::CGeoreferenceInfo const&>(file);
    Core::CFileFormatInfo const* const format = Core::CFormatsDB::Get()->GetFormatByID(file.GetFormat());
    info.m_formatStoresPoints = format && format->IsSupporting(Core::kFormatHoldsControlPoints);
}

long CGCPFilter::RunDialog()
{
    Common::GUI::CParentWindow parent;
    // Clears the outcome of an earlier run first, so a cancelled dialog leaves none behind.
    StoreOutcome(false, std::nullopt);
    CGCPDocumentInfo const document = DescribeDocument(*GetFilterRecord());
    // The height precedes the width, and both are last pixel indices: 4000 by 3000 px gives {0, 0,
    // 2999, 3999}.
    FloatRect const bounds{0.0, 0.0, static_cast<double>(document.m_geometry.height - 1),
                           static_cast<double>(document.m_geometry.width - 1)};
    CGCPDialog dialog(bounds, document, nullptr, nullptr, true, Qt::Tool);
    // -128 is the host's user-cancelled code; the cleared outcome then stands.
    if (QtDialogExecWrapper::exec(&dialog) != QDialog::Accepted)
        return -128;
    StoreOutcome(dialog.GetTransformNow(), dialog.GetResult());
    return 0;
}

} // namespace ORV::GCP
