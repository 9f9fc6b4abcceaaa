/*
 * Announces a document made from a layer through OnDocumentFromLayer; handlers that fail the cast
 * are skipped, and the kind is the shared 'DcCr'.
 */
#include "Core/Events/CDocumentFromLayerEvent.h"

#include "Core/Events/CApplicationEventHandler.h"

namespace ORV::Core::Events
{

CDocumentFromLayerEvent::CDocumentFromLayerEvent(int const& documentID) : CApplicationEvent(documentID)
{
    SetEventKind(FourCharCode("DcCr"));
}

void CDocumentFromLayerEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CApplicationEventHandler*>(&handler))
        target->OnDocumentFromLayer(GetDocumentID());
}

} // namespace ORV::Core::Events
