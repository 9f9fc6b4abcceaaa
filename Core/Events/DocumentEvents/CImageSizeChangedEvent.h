/*
 * Carries the constrain-proportions flag of a resize to the handler; the new size is not kept in
 * the event.
 */
#pragma once

#include "Core/Events/DocumentEvents/CDocumentEvent.h"

namespace Common::Photoshop
{
class CPIActionDesc;
}

namespace ORV::Core::Events
{

// The image was resized.
class CImageSizeChangedEvent : public CDocumentEvent
{
public:
    explicit CImageSizeChangedEvent(Common::Photoshop::CPIActionDesc& descriptor);

    void Dispatch(Common::Events::CEventHandler& handler) override;
    bool GetConstrainProportions() const { return m_constrainProportions; }

private:
    // False also when the descriptor has no 'CnsP' key.
    bool m_constrainProportions;
};

} // namespace ORV::Core::Events
