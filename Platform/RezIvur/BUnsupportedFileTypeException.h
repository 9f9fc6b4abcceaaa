#pragma once

#include "Platform/RezIvur/BException.h"

namespace RezIvur
{

// Fixed message: "The file type is not supported."
class BUnsupportedFileTypeException : public BException
{
public:
    static BString GetFixedMessage();

    BUnsupportedFileTypeException() = default;
    BUnsupportedFileTypeException(BString const& location, BString const& details);
    ~BUnsupportedFileTypeException() override;

protected:
    // For subclasses that bring their own fixed message.
    BUnsupportedFileTypeException(BString const& message, BString const& location, BString const& details);
};

} // namespace RezIvur
