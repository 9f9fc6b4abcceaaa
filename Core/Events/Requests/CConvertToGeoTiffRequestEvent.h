#pragma once

#include "Core/Events/Requests/CConvertToGeoTiffData.h"
#include "Core/Events/Requests/CRequestEvent.h"

namespace ORV::Core::Events
{

// Asks the current document to run "Convert To GeoTIFF" with its own copy of the command's parameters.
class CConvertToGeoTiffRequestEvent : public CRequestEvent
{
public:
    explicit CConvertToGeoTiffRequestEvent(ORV::CConvertToGeoTiffData const& data);

    void Dispatch(Common::Events::CEventHandler& handler) override;
    ORV::CConvertToGeoTiffData const& GetData() const { return m_data; }

private:
    ORV::CConvertToGeoTiffData m_data;
};

} // namespace ORV::Core::Events
