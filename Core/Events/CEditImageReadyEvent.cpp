/*
 * Tells application handlers through OnDocumentEditInImageReady which document is being edited
 * there, by ID; a handler that fails the cast is left alone.
 */
#include "Core/Events/CEditImageReadyEvent.h"

#include "Core/Events/CApplicationEventHandler.h"

namespace ORV::Core::Events
{

CEditImageReadyEvent::CEditImageReadyEvent(int const& documentID) : CApplicationEvent(documentID)
{
}

void CEditImageReadyEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CApplicationEventHandler*>(&handler))
        target->OnDocumentEditInImageReady(GetDocumentID());
}

} // namespace ORV::Core::Events
