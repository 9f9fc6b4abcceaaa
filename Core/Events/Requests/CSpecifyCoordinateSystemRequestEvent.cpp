/*
 * Carries a coordinate system choice to the handler under the translated command name; Dispatch
 * does nothing when the handler is not a CRequestEventHandler, as the cast then gives null.
 */
#include "Core/Events/Requests/CSpecifyCoordinateSystemRequestEvent.h"

#include "Core/Events/CRequestEventHandler.h"

#include <QObject>

namespace ORV::Core::Events
{

CSpecifyCoordinateSystemRequestEvent::CSpecifyCoordinateSystemRequestEvent(ORV::CSpecifyCoordinateSystemData const& data) : CRequestEvent(Common::CString(QObject::tr("Specify Coordinate System"))), m_data(data) {}

void CSpecifyCoordinateSystemRequestEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CRequestEventHandler*>(&handler))
        target->OnSpecifyCoordinateSystemRequest(*this);
}

} // namespace ORV::Core::Events
