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

    // The handler that carried the request out says so; a request no handler carried out (refused,
    // cancelled, failed) reads as not done. The handlers see the request as const: its outcome is
    // the one thing they write.
    void SetDone() const { m_done = true; }
    bool IsDone() const { return m_done; }

private:
    Common::CString m_name;
    mutable bool m_done = false;
};

} // namespace ORV::Core::Events
