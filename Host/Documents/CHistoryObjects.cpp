/*
 * Turns a reference to a History entry into a 1-based palette index and fills a descriptor with
 * that entry's properties. Answer picks the document from the parts after the first, has Resolve
 * find the index in that document's history from the first part, then reads the entry there.
 * Snapshots come before the states in the palette's numbering, and an index of 0 stands for no
 * entry. The history itself is not changed.
 */
#include "Host/Documents/CHistoryObjects.h"

#include "Host/Documents/CHostDocuments.h"
#include "Platform/Photoshop/PICodes.h"

namespace Host
{

namespace
{

constexpr PIFourCC kEntry = 'HstS';
constexpr PIFourCC kSnapshot = 'SnpS';

std::size_t ByName(CHistory const& history, std::string const& name, bool snapshotsOnly)
{
    // The lowest index wins among equal names, so with snapshotsOnly false a snapshot is found
    // before a state of the same name.
    for (std::size_t index = 1; index <= history.Count(); ++index)
    {
        CHistory::State const* entry = history.At(index);
        if (entry->name == name && (!snapshotsOnly || entry->snapshot))
            return index;
    }
    return 0;
}

CHostDocument const* DocumentOf(CHostDocuments const& documents, CReference const& object)
{
    // The first part names the entry itself, so the search starts at the second. The first
    // document part met decides; without one the active document is used, which is null when none
    // is open.
    for (std::size_t at = 1; at < object.Count(); ++at)
    {
        CReference::Part const& part = object.At(at);
        if (part.desiredClass != kPIClassDocument)
            continue;
        // An unknown ID gives null, which Answer reports as not found instead of falling back to
        // the active document.
        if (part.form == kPIFormIdentifier)
            return documents.Find(static_cast<int32_t>(part.identifier));
        if (part.form == kPIFormIndex)
        {
            std::vector<int32_t> const ids = documents.IDs();
            // The lower bound is tested first, because an index of 0 would otherwise wrap in the
            // subtraction.
            return part.index >= 1 && part.index <= ids.size() ? documents.Find(ids[part.index - 1]) : nullptr;
        }
        return documents.Active();
    }
    return documents.Active();
}

} // namespace

std::size_t CHistoryObjects::Resolve(CHistory const& history, CReference::Part const& part)
{
    if (part.desiredClass == kSnapshot)
    {
        switch (part.form)
        {
        case kPIFormIndex:
            // Snapshots head the palette, so an index among them is the palette index as it
            // stands.
            return part.index >= 1 && part.index <= history.Snapshots().size() ? part.index : 0;
        case kPIFormIdentifier:
        {
            std::size_t const index = history.IndexOf(part.identifier);
            // The test for 1 comes first so that an ID without an entry is not dereferenced. The
            // ID of a plain state gives 0 here, though the same ID resolves under 'HstS'.
            return index >= 1 && history.At(index)->snapshot ? index : 0;
        }
        case kPIFormName:
            return ByName(history, part.name, true);
        default:
            return 0;
        }
    }
    if (part.desiredClass != kEntry)
        return 0;
    std::size_t const current = history.CurrentIndex();
    switch (part.form)
    {
    case kPIFormIndex:
        return history.At(part.index) != nullptr ? part.index : 0;
    case kPIFormIdentifier:
        return history.IndexOf(part.identifier);
    case kPIFormName:
        return ByName(history, part.name, false);
    case kPIFormProperty:
        return part.property == 'CrnH' ? current : 0;
    case kPIFormEnumerated:
        if (part.enumType != kPIEnumOrdinal)
            return 0;
        switch (part.enumValue)
        {
        case kPIEnumTarget:
            return current;
        case 'Frst':
            return history.Count() > 0 ? 1 : 0;
        case 'Lst ':
            // An empty palette counts 0, which is already the answer for no entry.
            return history.Count();
        // Stepping walks the history states; it does not go up into the snapshots.
        case 'Prvs':
            // With 2 snapshots and 5 entries in all, the states are 3 to 5: from 4 this gives 3,
            // and from 3 or a snapshot it gives 0.
            return current > history.Snapshots().size() + 1 ? current - 1 : 0;
        case 'Nxt ':
            // From a snapshot the next entry is the first state, not the next snapshot: with 2
            // snapshots, a current index of 1 gives 3. From the last state there is no next one.
            if (current <= history.Snapshots().size())
                return history.States().empty() ? 0 : history.Snapshots().size() + 1;
            return current < history.Count() ? current + 1 : 0;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

PIResult CHistoryObjects::Answer(CHostDocuments const& documents, CReference const& object, CDescriptor& properties)
{
    if (object.IsEmpty())
        return kPIReferenceNotFound;
    CHostDocument const* document = DocumentOf(documents, object);
    if (document == nullptr)
        return kPIReferenceNotFound;
    CHistory const& history = document->history;
    std::size_t const index = Resolve(history, object.First());
    // A part that resolved to 0 shows up here as a null entry, so this one test covers the
    // failures of Resolve.
    CHistory::State const* entry = history.At(index);
    if (entry == nullptr)
    {
        // The palette's count can be asked of an empty palette.
        bool const target = object.First().form == kPIFormEnumerated && object.First().enumValue == kPIEnumTarget;
        if (!target)
            return kPIReferenceNotFound;
        properties.Put('Cnt ', CValue::Integer(0));
        return kPINoError;
    }
    properties.Put('Idnt', CValue::Integer(static_cast<int32_t>(entry->id)));
    properties.Put('ItmI', CValue::Integer(static_cast<int32_t>(index)));
    properties.Put('Nm  ', CValue::Text(entry->name));
    properties.Put('Auto', CValue::Boolean(!entry->snapshot));
    properties.Put('CrnH', CValue::Boolean(index == history.CurrentIndex()));
    properties.Put('Cnt ', CValue::Integer(static_cast<int32_t>(history.Count())));
    return kPINoError;
}

} // namespace Host
