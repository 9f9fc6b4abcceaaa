/*
 * Gives document events an empty default Dispatch for subclasses to override.
 */
#include "Core/Events/DocumentEvents/CDocumentEvent.h"

namespace ORV::Core::Events
{

void CDocumentEvent::Dispatch(Common::Events::CEventHandler& /*handler*/) {}

} // namespace ORV::Core::Events
