#pragma once

#include "Common/Code/Events/CEvent.h"

namespace ORV::Core::Events
{

// A georeference notice the product raises itself.
class CGeoEvent : public Common::Events::CEvent
{
public:
    CGeoEvent() = default;
};

} // namespace ORV::Core::Events
