#include "Core/Events/CMosaicEvent.h"

#include "Core/Events/CGeoEventHandler.h"

namespace ORV::Core::Events
{

CMosaicEvent::CMosaicEvent() : m_nwOffset(0.0, 0.0)
{
    if (s_source != nullptr)
        m_nwOffset = s_source();
}

void CMosaicEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CGeoEventHandler*>(&handler))
        target->OnMosaic(*this);
}

bool CMosaicEvent::HasNWOffset() const
{
    // Written as "not equal" so that a NaN counts as an offset.
    return m_nwOffset.GetX() != 0.0 || m_nwOffset.GetY() != 0.0;
}

} // namespace ORV::Core::Events
