#pragma once

#include "Common/Code/General/CString.h"
#include "Core/Events/EPSEventID.h"

struct _ADsc;

namespace ORV::Core::Events
{

// Turns an editor event and its descriptor into one product event code. Edits of a document that
// has no georeference need no processing ('Unpr'); History palette changes then only refresh the
// palette ('FDCh'); colour and conditional mode changes pass either way.
class CEventsTypeParser
{
public:
    static EPSEventID GetEventID(unsigned long hostEventID, _ADsc* descriptor);
    // The enumerator name of the code; empty for a code that is not one.
    static Common::CString GetPSEventDescription(EPSEventID code);
    // True when the document list has a current document and it carries a georeference.
    static bool IsCurrentDocumentGeoreferenced();
};

} // namespace ORV::Core::Events
