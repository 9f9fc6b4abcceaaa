#pragma once

#include "Core/Events/Requests/CTransformationData.h"
#include "Core/Events/Requests/CRequestEvent.h"

namespace ORV::Core::Events
{

// Asks the current document to run "Transform" with its own copy of the command's parameters.
class CTransformRequestEvent : public CRequestEvent
{
public:
    explicit CTransformRequestEvent(ORV::CTransformationData const& data);

    void Dispatch(Common::Events::CEventHandler& handler) override;
    ORV::CTransformationData const& GetData() const { return m_data; }

private:
    ORV::CTransformationData m_data;
};

} // namespace ORV::Core::Events
