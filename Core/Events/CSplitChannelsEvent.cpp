/*
 * Takes the 'DcCr' event kind when built, then reports a channel split to application handlers;
 * the cast skips handlers of other types.
 */
#include "Core/Events/CSplitChannelsEvent.h"

#include "Core/Events/CApplicationEventHandler.h"

namespace ORV::Core::Events
{

CSplitChannelsEvent::CSplitChannelsEvent() : CApplicationEvent(0)
{
    SetEventKind(FourCharCode("DcCr"));
}

void CSplitChannelsEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CApplicationEventHandler*>(&handler))
        target->OnChannelsSplit();
}

} // namespace ORV::Core::Events
