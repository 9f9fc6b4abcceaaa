#pragma once

#include "Platform/RezIvur/BString.h"

#include <exception>
#include <string>

namespace RezIvur
{

// Base of the platform's errors: a message fixed per class, the location that threw and details.
// One built with a location and details writes its detailed message to the log at severity 1
// and returns it from what(); a default-built one has an empty what().
class BException : public std::exception
{
public:
    BException() = default;
    BException(BString const& message, BString const& location, BString const& details);
    BException(BException const&) = default;
    BException& operator=(BException const&) = default;
    ~BException() override;

    char const* what() const noexcept override;

    BString const& GetMessage() const { return m_message; }
    BString const& GetLocation() const { return m_location; }
    BString const& GetDetails() const { return m_details; }
    // The message, then ":  " and the details when there are any.
    BString GetDetailedMessage() const;

private:
    BString m_message;
    BString m_location;
    BString m_details;
    std::string m_what;
};

} // namespace RezIvur
