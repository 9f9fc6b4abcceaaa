/*
 * Tells application handlers through OnDocumentSelected which document was selected, by ID; a
 * handler that fails the cast is left alone.
 */
#include "Core/Events/CDocumentSelectedEvent.h"

#include "Core/Events/CApplicationEventHandler.h"

namespace ORV::Core::Events
{

CDocumentSelectedEvent::CDocumentSelectedEvent(int const& documentID) : CApplicationEvent(documentID)
{
}

void CDocumentSelectedEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CApplicationEventHandler*>(&handler))
        target->OnDocumentSelected(GetDocumentID());
}

} // namespace ORV::Core::Events
