#pragma once

#include "Common/Code/Events/CEvent.h"
#include "Common/Code/General/CString.h"

namespace ORV::Core::Events
{

// A command's request to the current document, named after the command.
class CRequestEvent : public Common::Events::CEvent
{
public:
    explicit CRequestEvent(Common::CString const& name) : m_name(name) {}

    Common::CString const& GetName() const { return m_name; }
    // The name the request's History state gets when it is not the command's own.
    void SetName(Common::CString const& name) { m_name = name; }

private:
    Common::CString m_name;
};

} // namespace ORV::Core::Events
