/*
 * Tells application handlers that a script was played, passing the document ID to OnScriptPlayed;
 * the event kind keeps its inherited value.
 */
#include "Core/Events/CScriptPlayedEvent.h"

#include "Core/Events/CApplicationEventHandler.h"

namespace ORV::Core::Events
{

CScriptPlayedEvent::CScriptPlayedEvent(int const& documentID) : CApplicationEvent(documentID)
{
}

void CScriptPlayedEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CApplicationEventHandler*>(&handler))
        target->OnScriptPlayed(GetDocumentID());
}

} // namespace ORV::Core::Events
