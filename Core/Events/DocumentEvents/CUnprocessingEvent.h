#pragma once

#include "Core/Events/DocumentEvents/CDocumentEvent.h"

namespace ORV::Core::Events
{

// A notification that needs no processing: it reaches no handler.
class CUnprocessingEvent : public CDocumentEvent
{
public:
    CUnprocessingEvent() = default;
};

} // namespace ORV::Core::Events
