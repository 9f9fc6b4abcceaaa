#pragma once

#include "Common/Code/Events/CEventDispatcher.h"
#include "Common/Code/GUI/CApplicationWrapper.h"
#include "Common/Code/GUI/CParentWindow.h"
#include "Common/Code/General/CException.h"
#include "Common/Code/Photoshop/CPIActionDesc.h"
#include "Common/Code/Photoshop/CProperties.h"
#include "Common/Code/Photoshop/CUtilsDesc.h"
#include "Core/Events/Requests/CRequestEvent.h"
#include "Core/General/CDocumentList.h"
#include "Core/General/CPSAutoPlugin.h"
#include "Core/General/CScriptablePlugin.h"

#include <QObject>

#include <memory>

namespace ORV::Core
{

// "You must have at least one open document."
Common::CString const& kErrorNoOpenDocument();
// "Failed to execute command."
Common::CString const& kErrorFailedToExecuteCommand();
// summary + " " + detail + " The command " + command + " has been aborted." in a warning box with
// one OK button, captioned with the product's name; `about` (what the error is about: a code not
// found, a path) on the box's detail line when it is not empty.
void ShowCommandAbortedWarning(Common::CString const& summary, Common::CString const& detail,
                               Common::CString const& command, Common::CString const& about);

// The editor's "Do It" of one of the product's commands: check the command's conditions, build its
// record from the recorded descriptor or from its dialog, hand the record back to be recorded, and
// send the request, which the current document carries out. `Data` is the command's record (a
// CPluginData with a constructor from a descriptor), `Event` its request event (built from a record,
// which GetData gives back).
template <class Data, class Event> class CCommandAutoPlugin : public CPSAutoPlugin, public CScriptablePlugin
{
public:
    static constexpr int32_t kCancelled = -128;
    // The play option that shows no dialog, and the record option "dialog optional".
    static constexpr int32_t kPlayWithoutDialog = 0;
    static constexpr int32_t kRecordDialogOptional = 0;

    CCommandAutoPlugin(uint32_t classID, Common::CString const& name) : CPSAutoPlugin(classID, name) {}

    void OnShutdown(SPBasicSuite* basic) override { CPSAutoPlugin::OnShutdown(basic); }

    // 0 when the document carried the request out, its parameters handed back to be recorded;
    // -128 when the user cancelled, an error of the product or the editor stopped it (after the
    // command's warning) or the request failed (after the box that said why), with nothing
    // handed back. Other errors leave it.
    int32_t HandleUserAction(PIActionParameters* parameters) override
    {
        if (parameters == nullptr)
            return kCancelled;
        try
        {
            CDocumentList::Get()->ConditionalSynchronizeDocumentList();
            VerifyConditions();
            std::unique_ptr<Event> const event(BuildEvent(*parameters));
            if (!event)
                return kCancelled;
            // Made before the request runs, so that nothing can fail after the document changed.
            Common::Photoshop::CPIActionDesc recorded(Data(event->GetData()).CreateActionDescriptor(), true);
            if (!SendRequest(*event))
                return kCancelled;
            RecordParameters(*parameters, recorded);
            return 0;
        }
        catch (Common::CException const& error)
        {
            ErrorWarning(kErrorFailedToExecuteCommand(), error.GetString(), error.GetDetail());
            return kCancelled;
        }
    }

    // Throws CException kErrorNoOpenDocument when there is no current document.
    virtual void VerifyConditions() const
    {
        CDocumentList* const list = CDocumentList::Get();
        if (list == nullptr || list->GetCurrentDocument() == nullptr)
            throw Common::CException(kErrorNoOpenDocument(), Common::CException::eNormal,
                                     CEXCEPTION_LOCATION);
    }

    // `about` is the error's detail line (CException::GetDetail), empty for none.
    virtual void ErrorWarning(Common::CString const& summary, Common::CString const& detail, Common::CString const& about) const = 0;

    // A script's command (the script listener's road): the conditions, the record from the script
    // data, and its request sent to the current document, with no dialog and nothing recorded.
    // False when the command made no request. Errors are left to the caller to report.
    bool SendScriptRequest(CScriptData const& data)
    {
        CDocumentList::Get()->ConditionalSynchronizeDocumentList();
        VerifyConditions();
        std::unique_ptr<Events::CRequestEvent> event(CreateEventFromScript(data));
        if (!event)
            return false;
        Common::Events::CEventDispatcher::SendEvent(event.release());
        return true;
    }

private:
    // The request delivered to the current document; true when the document carried it out.
    // What its handler throws is shown to the user and is a failure.
    static bool SendRequest(Events::CRequestEvent& request)
    {
        return Common::Events::CEventDispatcher::SendEventAndReport(request) && request.IsDone();
    }

    Event* BuildEvent(PIActionParameters const& parameters)
    {
        if (parameters.descriptor != nullptr && Common::Photoshop::CProperties::IsPlayInProgress())
        {
            Data const recorded(parameters.descriptor);
            if (parameters.playInfo == kPlayWithoutDialog)
                return new Event(recorded);
            return FromDialog(&recorded);
        }
        return FromDialog(nullptr);
    }

    Event* FromDialog(Data const* recorded)
    {
        Common::GUI::CApplicationWrapper const application;
        Common::GUI::CParentWindow parent;
        Events::CRequestEvent* const created = CreateEventFromGUI(&parent, recorded);
        Common::Photoshop::CUtilsDesc::RestoreKeyEventsSupport();
        return static_cast<Event*>(created);
    }

    static void RecordParameters(PIActionParameters& parameters, Common::Photoshop::CPIActionDesc& recorded)
    {
        if (parameters.descriptor != nullptr)
            Common::Photoshop::CPIActionDesc::Free(&parameters.descriptor);
        parameters.descriptor = recorded.Detach();
        parameters.recordInfo = kRecordDialogOptional;
    }
};

} // namespace ORV::Core
