/*
 * Tells the handler that the pixel aspect ratio changed, without carrying the new ratio.
 */
#pragma once

#include "Core/Events/DocumentEvents/CDocumentEvent.h"

namespace ORV::Core::Events
{

class CPixelAspectRatioChangedEvent : public CDocumentEvent
{
public:
    CPixelAspectRatioChangedEvent();

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
