/*
 * Reports a finished contract sheet by document ID to application handlers, skipping others; the
 * constructor tags it 'DcCr', the kind the document-creating events share.
 */
#include "Core/Events/CContractSheetIIEvent.h"

#include "Core/Events/CApplicationEventHandler.h"

namespace ORV::Core::Events
{

CContractSheetIIEvent::CContractSheetIIEvent(int const& documentID) : CApplicationEvent(documentID)
{
    SetEventKind(FourCharCode("DcCr"));
}

void CContractSheetIIEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CApplicationEventHandler*>(&handler))
        target->OnContractSheetIIComplited(GetDocumentID());
}

} // namespace ORV::Core::Events
