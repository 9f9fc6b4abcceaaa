#pragma once

#include "Platform/RezIvur/BException.h"

namespace RezIvur
{

// Fixed message: "Current access to the file doesn't permit the specific action."
class BFileAccessException : public BException
{
public:
    static BString GetFixedMessage();

    BFileAccessException() = default;
    BFileAccessException(BString const& location, BString const& details);
    ~BFileAccessException() override;

protected:
    // For subclasses that bring their own fixed message.
    BFileAccessException(BString const& message, BString const& location, BString const& details);
};

} // namespace RezIvur
