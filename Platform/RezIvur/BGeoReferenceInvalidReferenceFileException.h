#pragma once

#include "Platform/RezIvur/BException.h"

namespace RezIvur
{

// Fixed message: "The reference file is not valid."
class BGeoReferenceInvalidReferenceFileException : public BException
{
public:
    static BString GetFixedMessage();

    BGeoReferenceInvalidReferenceFileException() = default;
    BGeoReferenceInvalidReferenceFileException(BString const& location, BString const& details);
    ~BGeoReferenceInvalidReferenceFileException() override;

protected:
    // For subclasses that bring their own fixed message.
    BGeoReferenceInvalidReferenceFileException(BString const& message, BString const& location, BString const& details);
};

} // namespace RezIvur
