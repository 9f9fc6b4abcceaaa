#pragma once

#include "Core/Events/CApplicationEvent.h"
#include "Common/Code/General/CString.h"

namespace ORV::Core::Events
{

// A document was closed; path and format say where and how it was saved while closing (both
// empty: it was not saved). Delivered at once and kept by its sender.
class CDocumentClosedEvent : public CApplicationEvent
{
public:
    CDocumentClosedEvent(int const& documentID, Common::CString const& path, Common::CString const& format, bool flag);

    void Dispatch(Common::Events::CEventHandler& handler) override;
    bool RequiresResult() const override;
    Common::CString const& GetPath() const { return m_path; }
    Common::CString const& GetFormat() const { return m_format; }

private:
    Common::CString m_path;
    Common::CString m_format;
    bool m_flag;
};

} // namespace ORV::Core::Events
