/*
 * Maps a host event ID, and where needed its descriptor, to a History palette code. The ID picks
 * the case; make, delete, purge and select then read the descriptor inside Holds, while a clear is
 * accepted by its ID alone. A case in which no test holds gives eUnknownEvent.
 */
#include "Core/Events/CHistoryPaletteEventsTypeParser.h"

#include "Common/Code/General/CException.h"
#include "Core/Events/ParserTestHolds.h"
#include "Common/Code/Photoshop/CHistoryPalette.h"
#include "Common/Code/Photoshop/CPIActionDesc.h"
#include "Core/Events/CEventDescriptorReader.h"

namespace ORV::Core::Events
{

using Common::Photoshop::CPIActionDesc;
using Reader = CEventDescriptorReader;

namespace
{

constexpr uint32_t kNull = FourCharCode("null");
constexpr uint32_t kHistoryState = FourCharCode("HstS");
constexpr uint32_t kSnapshot = FourCharCode("SnpS");


bool IsClassReference(CPIActionDesc const& descriptor, uint32_t cls)
{
    // The form must match as well as the class, so a reference to the same class in another form
    // is refused.
    auto const data = Reader::ReadReference(descriptor, kNull);
    return data.form == FourCharCode("Clss") && data.desiredClass == cls;
}

bool IsCurrentHistoryState(CPIActionDesc const& descriptor, uint32_t key)
{
    return Reader::IsPropertyReference(descriptor, key, kHistoryState, FourCharCode("CrnH"));
}

EPSEventID ParsePurge(CPIActionDesc const& descriptor)
{
    uint32_t type = 0;
    uint32_t value = 0;
    // The enumeration type is checked first, because the values below have a meaning here only
    // within 'PrgI'.
    if (!Holds([&] {
            descriptor.GetEnumerated(kNull, &type, &value);
            return type == FourCharCode("PrgI");
        }))
        return eUnknownEvent;
    if (value == FourCharCode("Hsty"))
        return ePurgeHistoriesEvent;
    if (value == FourCharCode("Al  "))
        return ePurgeAllEvent;
    return eUnknownEvent;
}

EPSEventID ParseSelect(CPIActionDesc const& descriptor)
{
    // This value stands unless the test below gets as far as assigning a code, so the result of
    // Holds can be ignored.
    EPSEventID answer = eUnknownEvent;
    Holds([&] {
        uint32_t const cls = Reader::ReadDesiredClass(descriptor, kNull);
        if (cls != kHistoryState && cls != kSnapshot)
            return false;
        using Common::Photoshop::CHistoryPalette;
        // The descriptor only shows that an entry was selected; the palette's current entry
        // decides which kind. A descriptor naming a snapshot still gives eSelectHistoryStateEvent
        // when the current entry is not one.
        answer = CHistoryPalette::IsEntryIndexSnapsot(CHistoryPalette::FindCurrentEntryIndex()) ? eSelectSnapshotEvent : eSelectHistoryStateEvent;
        return true;
    });
    return answer;
}

} // namespace

EPSEventID CHistoryPaletteEventsTypeParser::GetHistoryPaletteEventID(unsigned long hostEventID, _ADsc* handle)
{
    CPIActionDesc const descriptor(handle, false);
    switch (static_cast<uint32_t>(hostEventID))
    {
    case FourCharCode("Mk  "):
        // Making a document counts only with the current history state as its source under 'Usng';
        // a snapshot names its source under 'From'.
        if (Holds([&] { return IsClassReference(descriptor, FourCharCode("Dcmn")) && IsCurrentHistoryState(descriptor, FourCharCode("Usng")); }))
            return eNewDocFromCurrentStateEvent;
        if (Holds([&] { return IsClassReference(descriptor, kSnapshot) && IsCurrentHistoryState(descriptor, FourCharCode("From")); }))
            return eNewSnapshotEvent;
        return eUnknownEvent;
    case FourCharCode("Cler"):
        return eClearHistory;
    case FourCharCode("Dlt "):
        // A deletion whose class is kSnapshot is not taken as a history state deletion and gives
        // eUnknownEvent.
        return Holds([&] { return Reader::ReadDesiredClass(descriptor, kNull) == kHistoryState; }) ? eDeleteHistoryStateEvent : eUnknownEvent;
    case FourCharCode("Prge"):
        return ParsePurge(descriptor);
    case FourCharCode("slct"):
        return ParseSelect(descriptor);
    default:
        return eUnknownEvent;
    }
}

} // namespace ORV::Core::Events
