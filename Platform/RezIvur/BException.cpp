/*
 * Composes the text of an error while it is constructed, logs it and stores it as UTF-8. The log
 * line therefore belongs to construction, not to the throw, and copies add none.
 */
#include "Platform/RezIvur/BException.h"

#include "Platform/RezIvur/BLogger.h"

namespace RezIvur
{

BException::BException(BString const& message, BString const& location, BString const& details)
    : m_message(message), m_location(location), m_details(details)
{
    BString const detailed = GetDetailedMessage();
    // Stored because what() returns a pointer into it and must not throw.
    m_what = detailed.ToUtf8();
    if (m_location.IsEmpty())
        BLogger::Instance()->WriteLine(kLogFail, "%ls", detailed.c_str());
    else
        BLogger::Instance()->WriteLine(kLogFail, "%ls: %ls", m_location.c_str(), detailed.c_str());
}

BException::~BException() = default;

char const* BException::what() const noexcept
{
    return m_what.c_str();
}

BString BException::GetDetailedMessage() const
{
    if (m_details.IsEmpty())
        return m_message;
    return m_message + L":  " + m_details;
}

} // namespace RezIvur
