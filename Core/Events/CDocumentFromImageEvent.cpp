/*
 * Announces a document made from an image through OnDocumentFromImage; handlers that fail the cast
 * are skipped, and the kind is the shared 'DcCr'.
 */
#include "Core/Events/CDocumentFromImageEvent.h"

#include "Core/Events/CApplicationEventHandler.h"

namespace ORV::Core::Events
{

CDocumentFromImageEvent::CDocumentFromImageEvent(int const& documentID) : CApplicationEvent(documentID)
{
    SetEventKind(FourCharCode("DcCr"));
}

void CDocumentFromImageEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CApplicationEventHandler*>(&handler))
        target->OnDocumentFromImage(GetDocumentID());
}

} // namespace ORV::Core::Events
