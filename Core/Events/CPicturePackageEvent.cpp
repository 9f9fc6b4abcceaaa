/*
 * Reports a finished picture package to application handlers with its document ID. The constructor
 * sets the event kind to 'DcCr', as a document was created.
 */
#include "Core/Events/CPicturePackageEvent.h"

#include "Core/Events/CApplicationEventHandler.h"

namespace ORV::Core::Events
{

CPicturePackageEvent::CPicturePackageEvent(int const& documentID) : CApplicationEvent(documentID)
{
    SetEventKind(FourCharCode("DcCr"));
}

void CPicturePackageEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CApplicationEventHandler*>(&handler))
        target->OnPicturePackageComplited(GetDocumentID());
}

} // namespace ORV::Core::Events
