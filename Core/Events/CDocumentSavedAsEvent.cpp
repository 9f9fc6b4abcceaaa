/*
 * Reports a document saved under a new name through OnDocumentSavedAs, by ID alone; handlers that
 * fail the cast are skipped.
 */
#include "Core/Events/CDocumentSavedAsEvent.h"

#include "Core/Events/CApplicationEventHandler.h"

namespace ORV::Core::Events
{

CDocumentSavedAsEvent::CDocumentSavedAsEvent(int const& documentID) : CApplicationEvent(documentID)
{
}

void CDocumentSavedAsEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CApplicationEventHandler*>(&handler))
        target->OnDocumentSavedAs(GetDocumentID());
}

} // namespace ORV::Core::Events
