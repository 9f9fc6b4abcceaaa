/*
 * Announces a document made from a channel through OnDocumentFromChannel; handlers that fail the
 * cast are skipped, and the kind is the shared 'DcCr'.
 */
#include "Core/Events/CDocumentFromChannelEvent.h"

#include "Core/Events/CApplicationEventHandler.h"

namespace ORV::Core::Events
{

CDocumentFromChannelEvent::CDocumentFromChannelEvent(int const& documentID) : CApplicationEvent(documentID)
{
    SetEventKind(FourCharCode("DcCr"));
}

void CDocumentFromChannelEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CApplicationEventHandler*>(&handler))
        target->OnDocumentFromChannel(GetDocumentID());
}

} // namespace ORV::Core::Events
