#pragma once

#include "Core/Events/CApplicationEvent.h"
#include "Common/Code/General/CString.h"

namespace ORV::Core::Events
{

// A copy of the document was saved to path in the given format.
class CDocumentSavedACopyEvent : public CApplicationEvent
{
public:
    CDocumentSavedACopyEvent(int const& documentID, Common::CString const& path, Common::CString const& format);

    void Dispatch(Common::Events::CEventHandler& handler) override;
    Common::CString const& GetPath() const { return m_path; }
    Common::CString const& GetFormat() const { return m_format; }

private:
    Common::CString m_path;
    Common::CString m_format;
};

} // namespace ORV::Core::Events
