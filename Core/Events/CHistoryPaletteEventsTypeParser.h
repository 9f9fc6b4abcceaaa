#pragma once

#include "Core/Events/EPSEventID.h"

struct _ADsc;

namespace ORV::Core::Events
{

// Tells History palette events apart by their editor event and descriptor; eUnknownEvent for any other.
class CHistoryPaletteEventsTypeParser
{
public:
    static EPSEventID GetHistoryPaletteEventID(unsigned long hostEventID, _ADsc* descriptor);
};

} // namespace ORV::Core::Events
