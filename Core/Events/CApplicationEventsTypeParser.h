#pragma once

#include "Core/Events/EPSEventID.h"

struct _ADsc;

namespace ORV::Core::Events
{

// Tells application events: documents as a whole, batches, scripts, the editor's own automation plug-ins apart by their editor event and descriptor; eUnknownEvent for any other.
class CApplicationEventsTypeParser
{
public:
    static EPSEventID GetApplicationEventID(unsigned long hostEventID, _ADsc* descriptor);
};

} // namespace ORV::Core::Events
