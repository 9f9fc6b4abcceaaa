/*
 * Carries a document's ID to application event handlers, which Dispatch tells of a played action.
 */
#pragma once

#include "Core/Events/CApplicationEvent.h"

namespace ORV::Core::Events
{

class CActionPlayedEvent : public CApplicationEvent
{
public:
    explicit CActionPlayedEvent(int const& documentID);

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
