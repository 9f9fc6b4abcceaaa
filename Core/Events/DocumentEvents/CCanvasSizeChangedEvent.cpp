/*
 * Reads the two anchors of a canvas resize from the action descriptor when built, so document
 * handlers get finished values and need no descriptor.
 */
#include "Core/Events/DocumentEvents/CCanvasSizeChangedEvent.h"

#include "Core/Events/CDocumentEventHandler.h"
#include "Common/Code/Photoshop/CPIActionDesc.h"

namespace ORV::Core::Events
{

namespace
{

void ReadAnchor(Common::Photoshop::CPIActionDesc& descriptor, uint32_t key, uint32_t& anchor)
{
    // A missing key leaves the anchor untouched, so the 'None' from the constructor's initializer
    // list stays.
    if (!descriptor.HasKey(key))
        return;
    uint32_t type = 0;
    descriptor.GetEnumerated(key, &type, &anchor);
}

} // namespace

CCanvasSizeChangedEvent::CCanvasSizeChangedEvent(Common::Photoshop::CPIActionDesc& descriptor)
    : m_horizontalAnchor(FourCharCode("None")), m_verticalAnchor(FourCharCode("None"))
{
    ReadAnchor(descriptor, FourCharCode("Hrzn"), m_horizontalAnchor);
    ReadAnchor(descriptor, FourCharCode("Vrtc"), m_verticalAnchor);
}

void CCanvasSizeChangedEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CDocumentEventHandler*>(&handler))
        target->OnCanvasSizeChanged(*this);
}

} // namespace ORV::Core::Events
