/*
 * Gives the request its translated command name and delivers it to a CRequestEventHandler; for
 * another handler type the cast yields null and nothing happens.
 */
#include "Core/Events/Requests/CGeoCropRequestEvent.h"

#include "Core/Events/CRequestEventHandler.h"

#include <QObject>

namespace ORV::Core::Events
{

CGeoCropRequestEvent::CGeoCropRequestEvent(ORV::CGeoCropData const& data) : CRequestEvent(Common::CString(QObject::tr("GeoCrop"))), m_data(data) {}

void CGeoCropRequestEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CRequestEventHandler*>(&handler))
        target->OnGeoCropRequest(*this);
}

} // namespace ORV::Core::Events
