#pragma once

#include "Platform/RezIvur/BException.h"

namespace RezIvur
{

// Fixed message: "The coordinate system in this reference file is not valid."
class BGeoReferenceInvalidCoordSysException : public BException
{
public:
    static BString GetFixedMessage();

    BGeoReferenceInvalidCoordSysException() = default;
    BGeoReferenceInvalidCoordSysException(BString const& location, BString const& details);
    ~BGeoReferenceInvalidCoordSysException() override;

protected:
    // For subclasses that bring their own fixed message.
    BGeoReferenceInvalidCoordSysException(BString const& message, BString const& location, BString const& details);
};

} // namespace RezIvur
