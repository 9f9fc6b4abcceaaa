/*
 * A document event without parameters, which tells handlers of a perspective crop.
 */
#pragma once

#include "Core/Events/DocumentEvents/CDocumentEvent.h"

namespace ORV::Core::Events
{

class CCropPerspectiveEvent : public CDocumentEvent
{
public:
    CCropPerspectiveEvent();

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
