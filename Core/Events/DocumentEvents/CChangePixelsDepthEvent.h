/*
 * A document event without parameters, which tells handlers that the pixel depth changed.
 */
#pragma once

#include "Core/Events/DocumentEvents/CDocumentEvent.h"

namespace ORV::Core::Events
{

class CChangePixelsDepthEvent : public CDocumentEvent
{
public:
    CChangePixelsDepthEvent();

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
