/*
 * Passes the document ID to OnCropStraightenPhotosComplited when the handler is an application
 * handler, else does nothing; unlike creation events it sets no kind.
 */
#include "Core/Events/CCropStraightenPhotosEvent.h"

#include "Core/Events/CApplicationEventHandler.h"

namespace ORV::Core::Events
{

CCropStraightenPhotosEvent::CCropStraightenPhotosEvent(int const& documentID) : CApplicationEvent(documentID)
{
}

void CCropStraightenPhotosEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CApplicationEventHandler*>(&handler))
        target->OnCropStraightenPhotosComplited(GetDocumentID());
}

} // namespace ORV::Core::Events
