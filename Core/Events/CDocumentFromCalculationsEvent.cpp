/*
 * Announces a document made by calculations to application handlers through
 * OnDocumentFromCalculations; the 'DcCr' kind is shared, so only the class and callback tell its
 * origin.
 */
#include "Core/Events/CDocumentFromCalculationsEvent.h"

#include "Core/Events/CApplicationEventHandler.h"

namespace ORV::Core::Events
{

CDocumentFromCalculationsEvent::CDocumentFromCalculationsEvent(int const& documentID) : CApplicationEvent(documentID)
{
    SetEventKind(FourCharCode("DcCr"));
}

void CDocumentFromCalculationsEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CApplicationEventHandler*>(&handler))
        target->OnDocumentFromCalculations(GetDocumentID());
}

} // namespace ORV::Core::Events
