/*
 * Hands a finished batch's document ID and path to OnBatchCompleted; the dynamic_cast yields null
 * for a handler of another type, which is then skipped.
 */
#include "Core/Events/CBatchEvent.h"
#include "Core/Events/CApplicationEventHandler.h"

namespace ORV::Core::Events
{

CBatchEvent::CBatchEvent(int documentID, Common::CString const& path) : CApplicationEvent(documentID), m_path(path) {}

void CBatchEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CApplicationEventHandler*>(&handler))
        target->OnBatchCompleted(GetDocumentID(), m_path);
}

} // namespace ORV::Core::Events
