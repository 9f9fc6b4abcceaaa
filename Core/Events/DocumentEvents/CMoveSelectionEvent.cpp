/*
 * Calls OnMoveSelection with the two stored offsets if the handler is a CDocumentEventHandler.
 */
#include "Core/Events/DocumentEvents/CMoveSelectionEvent.h"

#include "Core/Events/CDocumentEventHandler.h"

namespace ORV::Core::Events
{

CMoveSelectionEvent::CMoveSelectionEvent(int dx, int dy) : m_dx(dx), m_dy(dy)
{
    // Shared with CMoveLayerEvent, so the kind alone does not tell the two moves apart.
    SetEventKind(FourCharCode("DcPn"));
}

void CMoveSelectionEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CDocumentEventHandler*>(&handler))
        target->OnMoveSelection(m_dx, m_dy);
}

} // namespace ORV::Core::Events
