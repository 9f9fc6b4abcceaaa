/*
 * A document event without parameters, which tells handlers of a crop to the selection.
 */
#pragma once

#include "Core/Events/DocumentEvents/CDocumentEvent.h"

namespace ORV::Core::Events
{

class CCropSelectionEvent : public CDocumentEvent
{
public:
    CCropSelectionEvent();

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
