/*
 * Builds the request event that names a reference file for the current document, from the chooser
 * or from script data. Both paths run Synchronize, which may save the document or write out its
 * georeference, and a result other than kContinue ends the command with a null event. The GUI path
 * synchronizes before it proposes a path. The script path builds its record first, so a record
 * that throws does so before any question is asked.
 */
#include "Plugins/SpecifyReferenceFile/CSpecifyReferenceFilePlugin.h"

#include "Common/Code/GUI/CApplicationWrapper.h"
#include "Common/Code/GUI/CMessageBox.h"
#include "Common/Code/GUI/CSafeMessageBox.h"
#include "Common/Code/Photoshop/CDocumentDesc.h"
#include "Common/Code/Photoshop/CPSException.h"
#include "Common/Code/Utilities/CommonConstants.h"
#include "Core/General/CDocument.h"
#include "Core/General/CFormatFile.h"
#include "Core/General/CGeoreferenceFile.h"

#include <QCoreApplication>

#include <memory>

namespace ORV
{

namespace
{

using Common::GUI::CMessageBox;

// Has two uses: the error code that marks a cancelled save, and the value Synchronize returns to
// stop the command. It must stay different from kContinue, which is 0.
constexpr int32_t kUserCancelled = -128;

// The text is translated at the first call and then kept, so a change of translator later in the
// session does not reach it.
Common::CString const& kMessageWarningReferenceIsNotSynchronized()
{
    static Common::CString const text(QCoreApplication::translate(
        "CSpecifyReferenceFilePlugin",
        "The current document's georeferencing has been modified.  \nWould you like to synchronize it before "
        "proceeding?"));
    return text;
}

Common::CString const& kMessageWarningDocumentIsNotSynchronized()
{
    static Common::CString const text(QCoreApplication::translate(
        "CSpecifyReferenceFilePlugin",
        "The current document and its georeferencing has been modified.  \nWould you like to save them before "
        "proceeding?"));
    return text;
}

bool AnsweredYes(Common::CString const& question)
{
    int const answer = Common::GUI::CSafeMessageBox::warning(Common::kProductName(), question,
                                                             CMessageBox::Yes | CMessageBox::Default,
                                                             CMessageBox::No | CMessageBox::Escape);
    // Only the low byte is compared, so flag bits above it, such as those combined with the
    // buttons, cannot spoil the match.
    return (answer & 0xff) == CMessageBox::Yes;
}

} // namespace

CSpecifyReferenceFilePlugin::CSpecifyReferenceFilePlugin() : CCommandAutoPlugin(kClassID, "SpecifyReferenceFile") {}

void CSpecifyReferenceFilePlugin::VerifyConditions() const
{
    CCommandAutoPlugin::VerifyConditions();
    Core::CDocumentList::Get()->GetCurrentDocument()->IsSpecifyReferenceFileEnabled(true);
}

void CSpecifyReferenceFilePlugin::ErrorWarning(Common::CString const& summary, Common::CString const& detail, Common::CString const& about) const
{
    Core::ShowCommandAbortedWarning(summary, detail, QObject::tr("Specify Reference File"), about);
}

// Goes on at once when there is no document, no georeference or nothing left to synchronize.
// Otherwise a modified document gets the save question, and an unmodified one the question about
// its georeference alone. Answering No continues in both cases; the one result that stops the
// command is a save that fails for a reason other than the user's cancel.
int32_t CSpecifyReferenceFilePlugin::Synchronize()
{
    Core::CDocument* const document = Core::CDocumentList::Get()->GetCurrentDocument();
    if (document == nullptr || !document->IsGeoreferenced() || document->GetGeoreference()->IsSynchronized())
        return kContinue;
    if (document->IsModified())
    {
        if (!AnsweredYes(kMessageWarningDocumentIsNotSynchronized()))
            return kContinue;
        try
        {
            Common::Photoshop::CDocumentDesc::Save();
        }
        catch (Common::Photoshop::CPSException const& error)
        {
            // Cancelling the save is treated like answering No: the command goes on with the
            // document unsaved and shows no error box.
            if (error.GetErrorCode() == kUserCancelled)
                return kContinue;
            Common::GUI::CSafeMessageBox::critical(Common::kProductName(), error.GetString(), CMessageBox::Ok);
            return kUserCancelled;
        }
        return kContinue;
    }
    if (AnsweredYes(kMessageWarningReferenceIsNotSynchronized()))
        document->SynchronizeGeoreference(true, Core::Geo::eWarningPolicySingle);
    return kContinue;
}

Core::Events::CRequestEvent* CSpecifyReferenceFilePlugin::CreateEventFromGUI(QWidget* parent,
                                                                            Core::CPluginData const* data)
{
    Core::CDocument* const document = Core::CDocumentList::Get()->GetCurrentDocument();
    if (document == nullptr || Synchronize() != kContinue)
        return nullptr;
    auto const* const recorded = dynamic_cast<CSpecifyReferenceFileData const*>(data);
    Common::CString path;
    Common::Geo::EGeoreferenceFormat format = Common::Geo::eGeoreferenceFormatNone;
    Common::Geo::EGeoreferenceFormat documentFormat = Common::Geo::eGeoreferenceFormatNone;
    // A recorded choice wins over the document's present reference file. A document without a
    // georeference proposes its own path and leaves the format at None.
    if (recorded != nullptr)
    {
        path = recorded->referenceFilePath;
        format = recorded->format;
    }
    else if (document->IsGeoreferenced())
    {
        path = document->GetGeoreference()->GetPath();
        format = document->GetGeoreference()->GetFormat();
        // documentFormat leaves None just for a georeferenced TIFF without a recorded choice.
        if (document->GetFileFormat() == Common::CString(Core::CDocument::kFormatTiff))
            documentFormat = Common::Geo::eGeoreferenceFormatGeoTIFF;
    }
    else
        path = document->GetFilePath();

    Common::GUI::CApplicationWrapper const application;
    // The chooser takes its parent by reference, so an empty widget stands in when the caller
    // passes null.
    QWidget fallback;
    Common::CString const chosen = Core::Geo::CFormatFile::GetInputFileSelection(
        path, document->GetName(), parent != nullptr ? *parent : fallback, documentFormat, true, true, format, 1);
    if (chosen.isEmpty())
        return nullptr;
    return new Core::Events::CSpecifyReferenceFileRequestEvent(CSpecifyReferenceFileData(chosen, format));
}

Core::Events::CRequestEvent* CSpecifyReferenceFilePlugin::CreateEventFromScript(Core::CScriptData const& data)
{
    // The smart pointer destroys the event if Synchronize stops the command or throws; the caller
    // becomes the owner only at release().
    auto event = std::make_unique<Core::Events::CSpecifyReferenceFileRequestEvent>(CSpecifyReferenceFileData(data));
    if (Synchronize() != kContinue)
        return nullptr;
    return event.release();
}

} // namespace ORV
