#pragma once

#include "Core/Events/CPSEvent.h"

namespace ORV::Core::Events
{

// An edit of the current document. The bare base reaches no handler.
class CDocumentEvent : public CPSEvent
{
public:
    CDocumentEvent() = default;

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
