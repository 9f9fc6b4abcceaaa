/*
 * Announces an opened document by ID through OnDocumentOpened, skipping handlers that fail the
 * cast; it shares the 'DcCr' kind with newly created documents.
 */
#include "Core/Events/CDocumentOpenedEvent.h"

#include "Core/Events/CApplicationEventHandler.h"

namespace ORV::Core::Events
{

CDocumentOpenedEvent::CDocumentOpenedEvent(int const& documentID) : CApplicationEvent(documentID)
{
    SetEventKind(FourCharCode("DcCr"));
}

void CDocumentOpenedEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CApplicationEventHandler*>(&handler))
        target->OnDocumentOpened(GetDocumentID());
}

} // namespace ORV::Core::Events
