/*
 * Takes one flag from the resize descriptor at construction and passes the event to
 * OnImageSizeChanged on a CDocumentEventHandler.
 */
#include "Core/Events/DocumentEvents/CImageSizeChangedEvent.h"

#include "Core/Events/CDocumentEventHandler.h"
#include "Common/Code/Photoshop/CPIActionDesc.h"

namespace ORV::Core::Events
{

CImageSizeChangedEvent::CImageSizeChangedEvent(Common::Photoshop::CPIActionDesc& descriptor) : m_constrainProportions(false)
{
    // The key may be absent; the flag then stays false and GetBoolean is not called.
    if (!descriptor.HasKey(FourCharCode("CnsP")))
        return;
    unsigned char value = 0;
    descriptor.GetBoolean(FourCharCode("CnsP"), &value);
    // A nonzero byte of whatever value counts as true.
    m_constrainProportions = value != 0;
}

void CImageSizeChangedEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CDocumentEventHandler*>(&handler))
        target->OnImageSizeChanged(*this);
}

} // namespace ORV::Core::Events
