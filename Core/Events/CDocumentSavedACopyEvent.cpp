/*
 * Passes the source document's ID with the copy's path and format to OnDocumentSavedACopy; both
 * strings are members, so they remain valid throughout the dispatch.
 */
#include "Core/Events/CDocumentSavedACopyEvent.h"
#include "Core/Events/CApplicationEventHandler.h"

namespace ORV::Core::Events
{

CDocumentSavedACopyEvent::CDocumentSavedACopyEvent(int const& documentID, Common::CString const& path, Common::CString const& format)
    : CApplicationEvent(documentID), m_path(path), m_format(format)
{
}

void CDocumentSavedACopyEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CApplicationEventHandler*>(&handler))
        target->OnDocumentSavedACopy(GetDocumentID(), m_path, m_format);
}

} // namespace ORV::Core::Events
