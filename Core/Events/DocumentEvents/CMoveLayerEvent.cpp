/*
 * Passes the two offsets themselves, not the event, to OnMoveLayer when the handler is a
 * CDocumentEventHandler.
 */
#include "Core/Events/DocumentEvents/CMoveLayerEvent.h"

#include "Core/Events/CDocumentEventHandler.h"

namespace ORV::Core::Events
{

CMoveLayerEvent::CMoveLayerEvent(int dx, int dy) : m_dx(dx), m_dy(dy)
{
    // CMoveSelectionEvent sets this same kind.
    SetEventKind(FourCharCode("DcPn"));
}

void CMoveLayerEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CDocumentEventHandler*>(&handler))
        target->OnMoveLayer(m_dx, m_dy);
}

} // namespace ORV::Core::Events
