#pragma once

#include "Common/Code/General/CSingleton.h"
#include "Core/Events/Requests/CSpecifyReferenceFileData.h"
#include "Core/Events/Requests/CSpecifyReferenceFileRequestEvent.h"
#include "Core/General/CCommandAutoPlugin.h"

namespace ORV
{

// Specify Reference File ('ASRF', "SpecifyReferenceFile"): names the file, and its format, from
// which the current document takes its georeference. Before a new file is named, a modified
// document may be saved and an unsaved georeference written to its present reference file.
class CSpecifyReferenceFilePlugin
    : public Core::CCommandAutoPlugin<CSpecifyReferenceFileData, Core::Events::CSpecifyReferenceFileRequestEvent>,
      public Common::CSingleton<CSpecifyReferenceFilePlugin>
{
public:
    static constexpr uint32_t kClassID = 'ASRF';
    static constexpr int32_t kContinue = 0;

    CSpecifyReferenceFilePlugin();

    // An open document (the command is always granted on it).
    void VerifyConditions() const override;
    void ErrorWarning(Common::CString const& summary, Common::CString const& detail, Common::CString const& about) const override;
    // The reference-file chooser, proposing the record's file or the document's present one; null
    // when the user cancels it or the synchronisation stops the command.
    Core::Events::CRequestEvent* CreateEventFromGUI(QWidget* parent, Core::CPluginData const* data) override;
    // The record from the script data, then the synchronisation; null when that stops the command.
    Core::Events::CRequestEvent* CreateEventFromScript(Core::CScriptData const& data) override;

    // Offers to save a modified document, or to write a georeference that its reference file does
    // not hold yet: 0 to go on, -128 when a save failed (after its box).
    static int32_t Synchronize();
};

} // namespace ORV
