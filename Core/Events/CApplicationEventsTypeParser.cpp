/*
 * Classifies a host event, given its ID and descriptor, as one of the plugin's event kinds. Some
 * four-character codes decide the answer alone, while others need a look at the descriptor's keys,
 * classes and reference forms. Codes outside the switch are looked up by their string ID, and
 * whatever matches nothing becomes eUnknownEvent.
 */
#include "Core/Events/CApplicationEventsTypeParser.h"

#include "Common/Code/General/CException.h"
#include "Core/Events/ParserTestHolds.h"
#include "Common/Code/Photoshop/CPIActionDesc.h"
#include "Common/Code/Photoshop/CPSActionControl.h"
#include "Common/Code/Photoshop/CPSException.h"
#include "Core/Events/CEventDescriptorReader.h"

#include <cstring>
#include <string>

namespace ORV::Core::Events
{

using Common::Photoshop::CPIActionDesc;
using Reader = CEventDescriptorReader;

namespace
{

constexpr uint32_t kTextSize = 256;


bool ReferencesDocument(CPIActionDesc const& descriptor)
{
    return Holds([&] { return Reader::ReadDesiredClass(descriptor, FourCharCode("null")) == FourCharCode("Dcmn"); });
}

// The number of keys tells the kinds apart: none is a plain save, exactly one is not recognised,
// and two or more are a save under another name or a copy. For a copy only the presence of 'Cpy '
// counts; its value is not read.
EPSEventID ParseSave(CPIActionDesc const& descriptor, uint32_t count)
{
    if (count == 0)
        return eSaveDocumentEvent;
    if (count == 1)
        return eUnknownEvent;
    return descriptor.HasKey(FourCharCode("Cpy ")) ? eSaveACopyEvent : eSaveAsDocumentEvent;
}

EPSEventID ParseImport(CPIActionDesc const& descriptor)
{
    EPSEventID answer = eUnknownEvent;
    Holds([&] {
        if (!descriptor.HasKey(FourCharCode("Usng")))
            return false;
        char text[kTextSize] = {};
        descriptor.GetString(FourCharCode("Usng"), text, kTextSize);
        // The comparison is exact, case included, so any other import source leaves the answer
        // unknown.
        if (std::strcmp(text, "Anti-aliased PICT") == 0)
            answer = eImportAntiAliasedPICTEvent;
        else if (std::strcmp(text, "PICT Resource") == 0)
            answer = eImportPICTResourceEvent;
        return true;
    });
    return answer;
}

// The tests run from the most specific to the least, and the first match wins. 'Usng' is read
// first as an object, for calculations, and then as a reference, for a channel or selection; the
// broad test for a document reference comes last, since placed earlier it could claim events meant
// for the others.
EPSEventID ParseMake(CPIActionDesc const& descriptor)
{
    uint32_t const usng = FourCharCode("Usng");
    if (Holds([&] { return descriptor.HasKey(usng) && Reader::ReadObjectClass(descriptor, usng) == FourCharCode("Clcl"); }))
        return eDocumentFromCalculations;
    EPSEventID fromChannel = eUnknownEvent;
    Holds([&] {
        if (!descriptor.HasKey(usng))
            return false;
        auto const data = Reader::ReadReference(descriptor, usng);
        if (data.desiredClass != FourCharCode("Chnl"))
            return false;
        // Both cases refer to a channel: the targeted one, given as an enumerated value, means a
        // document from a channel, while the 'fsel' property means one from the selection. Another
        // form leaves fromChannel unknown and the later tests go on.
        if (data.form == FourCharCode("Enmr") && data.enumeratedValue == FourCharCode("Trgt") && data.enumeratedType == FourCharCode("Ordn"))
            fromChannel = eDocumentFromChannelEvent;
        else if (data.form == FourCharCode("prop") && data.property == FourCharCode("fsel"))
            fromChannel = eDocumentFromSelectionEvent;
        return true;
    });
    if (fromChannel != eUnknownEvent)
        return fromChannel;
    uint32_t const nw = FourCharCode("Nw  ");
    if (Holds([&] { return descriptor.HasKey(nw) && Reader::ReadObjectClass(descriptor, nw) == FourCharCode("Dcmn"); }))
        return eNewDocumentEvent;
    // A document made from a history state names the document class too; it is the History
    // palette's event, not a document from a layer.
    if (ReferencesDocument(descriptor) && !Holds([&] { return Reader::ReadDesiredClass(descriptor, usng) == FourCharCode("HstS"); }))
        return eDocumentFromLayerEvent;
    return eUnknownEvent;
}

bool IsPlayedAction(CPIActionDesc const& descriptor)
{
    return Holds([&] {
        if (!descriptor.HasKey(FourCharCode("null")))
            return false;
        auto const data = Reader::ReadReference(descriptor, FourCharCode("null"));
        // An action counts in whatever form it is referenced, but a command counts only when it is
        // referenced by index.
        return data.desiredClass == FourCharCode("Actn") || (data.desiredClass == FourCharCode("Cmnd") && data.form == FourCharCode("indx"));
    });
}

EPSEventID ParseStringID(unsigned long hostEventID)
{
    char text[kTextSize] = {};
    try
    {
        Common::Photoshop::CPSActionControl::TypeIDToStringID(static_cast<uint32_t>(hostEventID), text, kTextSize);
    }
    catch (Common::Photoshop::CPSException const&)
    {
        // The editor has no string ID for most of its four-character events.
        return eUnknownEvent;
    }
    // Matched by exact text from top to bottom; a new event of this kind needs only a row here,
    // provided its code has no case in GetApplicationEventID, because those cases never reach the
    // table.
    static struct
    {
        char const* stringID;
        EPSEventID answer;
    } const table[] = {
        {"editInImageReady", eEditImageReadyEvent},
        {"0B71D221-F8CE-11d2-B21B-0008C75B322C", eContractSheetIIEvent},
        {"CropPhotosAuto0001", eCropStraightenPhotosEvent},
        {"4C1ABF40-DD82-11d2-B20F-0008C75B322C", ePicturePackageEvent},
        {"AdobeScriptAutomation Scripts", eScriptPlayEvent},
        {"placedLayerEditContents", eSmartObjectsEditContents},
        {"idle", eIdleEvent},
    };
    for (auto const& row : table)
        if (std::strcmp(text, row.stringID) == 0)
            return row.answer;
    return eUnknownEvent;
}

} // namespace

EPSEventID CApplicationEventsTypeParser::GetApplicationEventID(unsigned long hostEventID, _ADsc* handle)
{
    CPIActionDesc const descriptor(handle, false);
    uint32_t count = 0;
    descriptor.GetCount(&count);
    // unsigned long is 64 bits wide on some platforms, so the ID is narrowed to the 32 bits of a
    // four-character code before it is compared.
    switch (static_cast<uint32_t>(hostEventID))
    {
    case FourCharCode("Btch"):
        return eBatchEvent;
    case FourCharCode("Cls "):
        return eCloseDocumentEvent;
    case FourCharCode("Opn "):
        return eOpenDocumentEvent;
    case FourCharCode("Ntfy"):
        return eNotifyEvent;
    case FourCharCode("SplC"):
        return eSplitChannelsEvent;
    // Duplicate and select events also concern things other than documents, so these two count
    // only when the target reference names the document class.
    case FourCharCode("Dplc"):
        return ReferencesDocument(descriptor) ? eDocumentFromImageEvent : eUnknownEvent;
    case FourCharCode("slct"):
        return ReferencesDocument(descriptor) ? eSelectDocumentsEvent : eUnknownEvent;
    case FourCharCode("Ply "):
        return IsPlayedAction(descriptor) ? eActionPlayEvent : eUnknownEvent;
    case FourCharCode("save"):
        return ParseSave(descriptor, count);
    case FourCharCode("Impr"):
        return ParseImport(descriptor);
    case FourCharCode("Mk  "):
        return ParseMake(descriptor);
    default:
        return ParseStringID(hostEventID);
    }
}

} // namespace ORV::Core::Events
