/*
 * Names the request after its command and hands it to the handler; Dispatch passes over a handler
 * of another type, because the dynamic_cast then yields null.
 */
#include "Core/Events/Requests/CConvertToGeoTiffRequestEvent.h"

#include "Core/Events/CRequestEventHandler.h"

#include <QObject>

namespace ORV::Core::Events
{

CConvertToGeoTiffRequestEvent::CConvertToGeoTiffRequestEvent(ORV::CConvertToGeoTiffData const& data) : CRequestEvent(Common::CString(QObject::tr("Convert To GeoTIFF"))), m_data(data) {}

void CConvertToGeoTiffRequestEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CRequestEventHandler*>(&handler))
        target->OnConvertToGeoTiffRequest(*this);
}

} // namespace ORV::Core::Events
