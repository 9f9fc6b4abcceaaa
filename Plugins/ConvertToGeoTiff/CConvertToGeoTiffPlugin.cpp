/*
 * Turns a user's choice or a script's data into a request event for the conversion. The dialog
 * path asks for a file, starting from ProposedPath, and confirms an overwrite before it creates
 * the event; the script path builds the event straight from its data.
 */
#include "Plugins/ConvertToGeoTiff/CConvertToGeoTiffPlugin.h"

#include "Common/Code/GUI/CMessageBox.h"
#include "Common/Code/GUI/CResponder.h"
#include "Common/Code/GUI/CSafeMessageBox.h"
#include "Common/Code/Utilities/CFilePathUtils.h"
#include "Common/Code/Utilities/CFileUtils.h"
#include "Common/Code/Utilities/CommonConstants.h"
#include "Core/General/CDocument.h"

#include <QFileInfo>

namespace ORV
{

char const* const CConvertToGeoTiffPlugin::kGeoTiffFilter = "GeoTIFF files(*.tif *.tiff)";

CConvertToGeoTiffPlugin::CConvertToGeoTiffPlugin() : CCommandAutoPlugin(kClassID, "ConvertToGeoTiff") {}

void CConvertToGeoTiffPlugin::VerifyConditions() const
{
    // The base checks stay first, since the current document is dereferenced right after them.
    CCommandAutoPlugin::VerifyConditions();
    Core::CDocumentList::Get()->GetCurrentDocument()->IsConvertionToInternalFormatEnabled(true);
}

void CConvertToGeoTiffPlugin::ErrorWarning(Common::CString const& summary,
                                           Common::CString const& detail, Common::CString const& about) const
{
    Core::ShowCommandAbortedWarning(summary, detail, QObject::tr("Convert To GeoTIFF"), about);
}

// Tries sources in order: the recorded path, the document's own path if it is already a TIFF, the
// name plus .tif if it has no path, and otherwise the path with its extension replaced, so
// "maps/a.png" proposes "maps/a.tif". Without a document the proposal is empty.
Common::CString CConvertToGeoTiffPlugin::ProposedPath(CConvertToGeoTiffData const* recorded)
{
    if (recorded != nullptr && !recorded->destinationPath.isEmpty())
        return recorded->destinationPath;
    Core::CDocument const* const document = Core::CDocumentList::Get()->GetCurrentDocument();
    if (document == nullptr)
        return {};
    Common::CString const path = document->GetFilePath();
    if (document->GetFileFormat() == Common::CString(Core::CDocument::kFormatTiff))
        return path;
    if (path.isEmpty())
        return document->GetName() + ".tif";
    return Common::Utilities::CFilePathUtils::GetPathWithoutExtension(path) + ".tif";
}

Core::Events::CRequestEvent* CConvertToGeoTiffPlugin::CreateEventFromGUI(QWidget* parent,
                                                                         Core::CPluginData const* data)
{
    QString selectedFilter;
    // The cast gives null for missing data or data of another type, and ProposedPath then falls
    // back to the document.
    Common::CString const path(Common::GUI::CResponder::Get().GetSaveFileName(
        parent, QObject::tr("Convert"), ProposedPath(dynamic_cast<CConvertToGeoTiffData const*>(data)),
        kGeoTiffFilter, selectedFilter, QObject::tr("ConvertFileDialogName")));
    if (path.isEmpty())
        return nullptr;
    if (QFileInfo::exists(path))
    {
        int const answer = Common::GUI::CSafeMessageBox::warning(
            Common::kProductName(), Common::Utilities::CFileUtils::kWarningFileOverwrite(),
            Common::GUI::CMessageBox::Yes | Common::GUI::CMessageBox::Default,
            Common::GUI::CMessageBox::No | Common::GUI::CMessageBox::Escape);
        // Only the low byte is compared, so flag bits above it do not matter. Any answer other
        // than No goes on with the conversion.
        if ((answer & 0xff) == Common::GUI::CMessageBox::No)
            return nullptr;
    }
    return new Core::Events::CConvertToGeoTiffRequestEvent(CConvertToGeoTiffData(path));
}

Core::Events::CRequestEvent* CConvertToGeoTiffPlugin::CreateEventFromScript(Core::CScriptData const& data)
{
    // No dialog and no overwrite question on this path.
    return new Core::Events::CConvertToGeoTiffRequestEvent(CConvertToGeoTiffData(data));
}

} // namespace ORV
