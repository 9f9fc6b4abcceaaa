/*
 * Declares the event for finished crop-and-straighten runs, whose only data is the base's document
 * ID.
 */
#pragma once

#include "Core/Events/CApplicationEvent.h"

namespace ORV::Core::Events
{

class CCropStraightenPhotosEvent : public CApplicationEvent
{
public:
    explicit CCropStraightenPhotosEvent(int const& documentID);

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
