/*
 * Copies the command's data into an event with a translated title and hands it to a request
 * handler.
 */
#include "Core/Events/Requests/CSpecifyReferenceFileRequestEvent.h"

#include "Core/Events/CRequestEventHandler.h"

#include <QObject>

namespace ORV::Core::Events
{

CSpecifyReferenceFileRequestEvent::CSpecifyReferenceFileRequestEvent(ORV::CSpecifyReferenceFileData const& data) : CRequestEvent(Common::CString(QObject::tr("Specify Reference File"))), m_data(data) {}

void CSpecifyReferenceFileRequestEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    // Any other kind of handler gives null here and the event passes without effect.
    if (auto* target = dynamic_cast<CRequestEventHandler*>(&handler))
        target->OnSpecifyReferenceFileRequest(*this);
}

} // namespace ORV::Core::Events
