/*
 * Delivers a closed document's ID, save path, format and flag to application handlers, and does
 * nothing for others.
 */
#include "Core/Events/CDocumentClosedEvent.h"
#include "Core/Events/CApplicationEventHandler.h"

namespace ORV::Core::Events
{

CDocumentClosedEvent::CDocumentClosedEvent(int const& documentID, Common::CString const& path, Common::CString const& format, bool flag)
    : CApplicationEvent(documentID), m_path(path), m_format(format), m_flag(flag)
{
    SetEventKind(FourCharCode("DcCl"));
}

void CDocumentClosedEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CApplicationEventHandler*>(&handler))
        target->OnDocumentClosed(GetDocumentID(), m_path, m_format, m_flag);
}

// Unconditionally true, so the answer doesn't depend on whether the document was saved while
// closing.
bool CDocumentClosedEvent::RequiresResult() const
{
    return true;
}

} // namespace ORV::Core::Events
