#pragma once

#include "Platform/RezIvur/BException.h"

namespace RezIvur
{

// Fixed message: "A problem occured while trying to write the reference file."
class BGeoReferenceWriteException : public BException
{
public:
    static BString GetFixedMessage();

    BGeoReferenceWriteException() = default;
    BGeoReferenceWriteException(BString const& location, BString const& details);
    ~BGeoReferenceWriteException() override;

protected:
    // For subclasses that bring their own fixed message.
    BGeoReferenceWriteException(BString const& message, BString const& location, BString const& details);
};

} // namespace RezIvur
