/*
 * Carries the axis of a canvas flip, read once from the descriptor at construction, to the
 * handler's OnFlipCanvas.
 */
#pragma once

#include "Core/Events/DocumentEvents/CDocumentEvent.h"
#include <cstdint>

namespace Common::Photoshop
{
class CPIActionDesc;
}

namespace ORV::Core::Events
{

// The canvas was flipped about an axis.
class CFlipCanvasEvent : public CDocumentEvent
{
public:
    explicit CFlipCanvasEvent(Common::Photoshop::CPIActionDesc& descriptor);

    void Dispatch(Common::Events::CEventHandler& handler) override;
    uint32_t GetAxis() const { return m_axis; }

private:
    // Four-character code of the axis, 'None' until the read replaces it.
    uint32_t m_axis;
};

} // namespace ORV::Core::Events
