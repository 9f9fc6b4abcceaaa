#pragma once

#include "Core/Events/CApplicationEvent.h"
#include "Common/Code/General/CString.h"

namespace ORV::Core::Events
{

// A batch has run; the path is its destination folder, empty when it names none.
class CBatchEvent : public CApplicationEvent
{
public:
    CBatchEvent(int documentID, Common::CString const& path);

    void Dispatch(Common::Events::CEventHandler& handler) override;
    Common::CString const& GetPath() const { return m_path; }

private:
    Common::CString m_path;
};

} // namespace ORV::Core::Events
