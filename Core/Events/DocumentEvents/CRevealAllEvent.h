/*
 * Reports a reveal-all with no data, so OnRevealAll takes no arguments.
 */
#pragma once

#include "Core/Events/DocumentEvents/CDocumentEvent.h"

namespace ORV::Core::Events
{

class CRevealAllEvent : public CDocumentEvent
{
public:
    CRevealAllEvent();

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
