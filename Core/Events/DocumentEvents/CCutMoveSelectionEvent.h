/*
 * A document event without parameters, which tells handlers that the selection was cut and moved.
 */
#pragma once

#include "Core/Events/DocumentEvents/CDocumentEvent.h"

namespace ORV::Core::Events
{

class CCutMoveSelectionEvent : public CDocumentEvent
{
public:
    CCutMoveSelectionEvent();

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
