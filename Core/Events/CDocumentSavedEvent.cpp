/*
 * Reports a plain save of a document through OnDocumentSaved, by ID alone; handlers that fail the
 * cast are skipped.
 */
#include "Core/Events/CDocumentSavedEvent.h"

#include "Core/Events/CApplicationEventHandler.h"

namespace ORV::Core::Events
{

CDocumentSavedEvent::CDocumentSavedEvent(int const& documentID) : CApplicationEvent(documentID)
{
}

void CDocumentSavedEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CApplicationEventHandler*>(&handler))
        target->OnDocumentSaved(GetDocumentID());
}

} // namespace ORV::Core::Events
