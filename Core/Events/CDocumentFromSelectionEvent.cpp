/*
 * Announces a document made from a selection through OnDocumentFromSelection; handlers that fail
 * the cast are skipped, and the kind is the shared 'DcCr'.
 */
#include "Core/Events/CDocumentFromSelectionEvent.h"

#include "Core/Events/CApplicationEventHandler.h"

namespace ORV::Core::Events
{

CDocumentFromSelectionEvent::CDocumentFromSelectionEvent(int const& documentID) : CApplicationEvent(documentID)
{
    SetEventKind(FourCharCode("DcCr"));
}

void CDocumentFromSelectionEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CApplicationEventHandler*>(&handler))
        target->OnDocumentFromSelection(GetDocumentID());
}

} // namespace ORV::Core::Events
