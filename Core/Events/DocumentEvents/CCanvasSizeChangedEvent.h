#pragma once

#include "Core/Events/DocumentEvents/CDocumentEvent.h"
#include <cstdint>

namespace Common::Photoshop
{
class CPIActionDesc;
}

namespace ORV::Core::Events
{

// The canvas was resized around the anchors ('Cntr', 'Rght', 'Top ', 'Bttm', ...; 'None' unread).
class CCanvasSizeChangedEvent : public CDocumentEvent
{
public:
    explicit CCanvasSizeChangedEvent(Common::Photoshop::CPIActionDesc& descriptor);

    void Dispatch(Common::Events::CEventHandler& handler) override;
    uint32_t GetHorizontalAnchor() const { return m_horizontalAnchor; }
    uint32_t GetVerticalAnchor() const { return m_verticalAnchor; }

private:
    uint32_t m_horizontalAnchor;
    uint32_t m_verticalAnchor;
};

} // namespace ORV::Core::Events
