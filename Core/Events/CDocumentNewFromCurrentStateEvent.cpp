/*
 * Reports a document made from a history state to history palette handlers, not application
 * handlers; the base gets 0, so the document ID lives in m_documentID.
 */
#include "Core/Events/CDocumentNewFromCurrentStateEvent.h"
#include "Core/Events/CHistoryPaletteEventHandler.h"

namespace ORV::Core::Events
{

CDocumentNewFromCurrentStateEvent::CDocumentNewFromCurrentStateEvent(int const& documentID) : CHistoryPaletteEvent(0), m_documentID(documentID) {}

void CDocumentNewFromCurrentStateEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CHistoryPaletteEventHandler*>(&handler))
        target->OnDocumentCreated(m_documentID);
}

} // namespace ORV::Core::Events
