/*
 * Announces a document opened from a smart object to application handlers; the base gets 0 instead
 * of a real ID, so handlers can't identify the document by it.
 */
#include "Core/Events/CDocumentFromSmartObject.h"

#include "Core/Events/CApplicationEventHandler.h"

namespace ORV::Core::Events
{

CDocumentFromSmartObject::CDocumentFromSmartObject() : CApplicationEvent(0)
{
    SetEventKind(FourCharCode("DcCr"));
}

void CDocumentFromSmartObject::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CApplicationEventHandler*>(&handler))
        target->OnDocumentFromSmartObject(GetDocumentID());
}

} // namespace ORV::Core::Events
