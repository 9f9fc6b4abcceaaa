/*
 * Asks the application, document and History palette parsers in that order and takes the first
 * known answer. An application answer returns at once; an answer from the other two passes a
 * filter that depends on the current document's georeference.
 */
#include "Core/Events/CEventsTypeParser.h"

#include "Core/Events/CApplicationEventsTypeParser.h"
#include "Core/Events/CHistoryPaletteEventsTypeParser.h"
#include "Core/Events/DocumentEvents/CDocumentEventsTypeParser.h"
#include "Core/General/CDocumentList.h"

namespace ORV::Core::Events
{

namespace
{

bool IsHistoryPaletteChange(EPSEventID code)
{
    // Codes for a new snapshot or a new document from a state are not listed, so without a
    // georeference they end as eUnproceccedEvent.
    switch (code)
    {
    case eDeleteHistoryStateEvent:
    case eClearHistory:
    case ePurgeHistoriesEvent:
    case ePurgeAllEvent:
    case eSelectHistoryStateEvent:
    case eSelectSnapshotEvent:
        return true;
    default:
        return false;
    }
}

} // namespace

EPSEventID CEventsTypeParser::GetEventID(unsigned long hostEventID, _ADsc* descriptor)
{
    EPSEventID const application = CApplicationEventsTypeParser::GetApplicationEventID(hostEventID, descriptor);
    if (application != eUnknownEvent)
        return application;
    EPSEventID answer = CDocumentEventsTypeParser::GetDocumentEventID(hostEventID, descriptor);
    if (answer == eUnknownEvent)
        answer = CHistoryPaletteEventsTypeParser::GetHistoryPaletteEventID(hostEventID, descriptor);
    if (answer == eConditionalModeChangeEvent || answer == eColorModeEvent)
        return answer;
    if (IsCurrentDocumentGeoreferenced())
        return answer;
    // Reached without a georeference: eClearHistory becomes eFrontDocumentChangedEvent, and even
    // eUnknownEvent becomes eUnproceccedEvent. With a georeference, eUnknownEvent has already gone
    // back unchanged.
    return IsHistoryPaletteChange(answer) ? eFrontDocumentChangedEvent : eUnproceccedEvent;
}

Common::CString CEventsTypeParser::GetPSEventDescription(EPSEventID code)
{
    for (int row = 0; row < kPSEventIDCount; ++row)
        if (PSEventIDDescriptionArray[row].value == code)
            return Common::CString(PSEventIDDescriptionArray[row].name);
    return Common::CString();
}

bool CEventsTypeParser::IsCurrentDocumentGeoreferenced()
{
    CDocument const* const current = CDocumentList::Get()->GetCurrentDocument();
    return current != nullptr && current->IsGeoreferenced();
}

} // namespace ORV::Core::Events
