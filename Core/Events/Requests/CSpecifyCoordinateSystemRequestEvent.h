#pragma once

#include "Core/Events/Requests/CSpecifyCoordinateSystemData.h"
#include "Core/Events/Requests/CRequestEvent.h"

namespace ORV::Core::Events
{

// Asks the current document to run "Specify Coordinate System" with its own copy of the command's parameters.
class CSpecifyCoordinateSystemRequestEvent : public CRequestEvent
{
public:
    explicit CSpecifyCoordinateSystemRequestEvent(ORV::CSpecifyCoordinateSystemData const& data);

    void Dispatch(Common::Events::CEventHandler& handler) override;
    ORV::CSpecifyCoordinateSystemData const& GetData() const { return m_data; }

private:
    ORV::CSpecifyCoordinateSystemData m_data;
};

} // namespace ORV::Core::Events
