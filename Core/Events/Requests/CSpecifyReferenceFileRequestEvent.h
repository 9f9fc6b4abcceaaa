#pragma once

#include "Core/Events/Requests/CSpecifyReferenceFileData.h"
#include "Core/Events/Requests/CRequestEvent.h"

namespace ORV::Core::Events
{

// Asks the current document to run "Specify Reference File" with its own copy of the command's parameters.
class CSpecifyReferenceFileRequestEvent : public CRequestEvent
{
public:
    explicit CSpecifyReferenceFileRequestEvent(ORV::CSpecifyReferenceFileData const& data);

    void Dispatch(Common::Events::CEventHandler& handler) override;
    ORV::CSpecifyReferenceFileData const& GetData() const { return m_data; }

private:
    ORV::CSpecifyReferenceFileData m_data;
};

} // namespace ORV::Core::Events
