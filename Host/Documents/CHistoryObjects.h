#pragma once

#include "Host/Engine/CDescriptor.h"
#include "Host/Documents/CHistory.h"
#include "Host/Engine/CReference.h"
#include "Platform/Photoshop/PIResults.h"

namespace Host
{

class CHostDocuments;

// The History palette's entries as objects: 'HstS' (every entry, by 1-based palette index, by ID
// 'Idnt', by name, by 'Ordn' 'Frst'/'Lst '/'Prvs'/'Nxt', the target, or the property 'CrnH': the
// current entry) and 'SnpS' (the snapshots, by index among them, by ID or by name). The palette is
// the active document's unless the reference goes on to a 'Dcmn' part.
class CHistoryObjects
{
public:
    // The palette index the part names; 0 when it names no entry.
    static std::size_t Resolve(CHistory const& history, CReference::Part const& part);
    // 'Idnt', 'Nm  ', 'Auto' (false for a snapshot), 'CrnH', 'ItmI' of the entry and the palette's
    // 'Cnt '; -25922 when the reference names no entry (also without a document).
    static PIResult Answer(CHostDocuments const& documents, CReference const& object, CDescriptor& properties);
};

} // namespace Host
