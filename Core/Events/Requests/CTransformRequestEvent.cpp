/*
 * Carries a copy of the transform parameters under a translated title to a handler's
 * OnReprojectionRequest.
 */
#include "Core/Events/Requests/CTransformRequestEvent.h"

#include "Core/Events/CRequestEventHandler.h"

#include <QObject>

namespace ORV::Core::Events
{

CTransformRequestEvent::CTransformRequestEvent(ORV::CTransformationData const& data) : CRequestEvent(Common::CString(QObject::tr("Transform"))), m_data(data) {}

void CTransformRequestEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    // A handler that is not a CRequestEventHandler gives null and is skipped.
    if (auto* target = dynamic_cast<CRequestEventHandler*>(&handler))
        target->OnReprojectionRequest(*this);
}

} // namespace ORV::Core::Events
