#pragma once

#include "Core/Events/Requests/CGeoCropData.h"
#include "Core/Events/Requests/CRequestEvent.h"

namespace ORV::Core::Events
{

// Asks the current document to run "GeoCrop" with its own copy of the command's parameters.
class CGeoCropRequestEvent : public CRequestEvent
{
public:
    explicit CGeoCropRequestEvent(ORV::CGeoCropData const& data);

    void Dispatch(Common::Events::CEventHandler& handler) override;
    ORV::CGeoCropData const& GetData() const { return m_data; }

private:
    ORV::CGeoCropData m_data;
};

} // namespace ORV::Core::Events
