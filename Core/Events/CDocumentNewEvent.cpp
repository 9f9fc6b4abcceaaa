/*
 * Announces a new document through OnDocumentCreated, skipping handlers that aren't application
 * handlers, with the shared 'DcCr' kind.
 */
#include "Core/Events/CDocumentNewEvent.h"

#include "Core/Events/CApplicationEventHandler.h"

namespace ORV::Core::Events
{

CDocumentNewEvent::CDocumentNewEvent(int const& documentID) : CApplicationEvent(documentID)
{
    SetEventKind(FourCharCode("DcCr"));
}

void CDocumentNewEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CApplicationEventHandler*>(&handler))
        target->OnDocumentCreated(GetDocumentID());
}

// Overrides the base's answer, as CDocumentClosedEvent also does.
bool CDocumentNewEvent::RequiresResult() const
{
    return true;
}

} // namespace ORV::Core::Events
