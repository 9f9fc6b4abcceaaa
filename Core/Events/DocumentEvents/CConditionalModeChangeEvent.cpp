/*
 * Reports a conditional mode change to document handlers, without the resulting mode; the cast
 * skips handlers of other types.
 */
#include "Core/Events/DocumentEvents/CConditionalModeChangeEvent.h"

#include "Core/Events/CDocumentEventHandler.h"

namespace ORV::Core::Events
{

CConditionalModeChangeEvent::CConditionalModeChangeEvent() = default;

void CConditionalModeChangeEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CDocumentEventHandler*>(&handler))
        target->OnConditionalModeChanged();
}

} // namespace ORV::Core::Events
