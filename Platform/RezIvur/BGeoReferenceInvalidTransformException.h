#pragma once

#include "Platform/RezIvur/BException.h"

namespace RezIvur
{

// Fixed message: "The transform in this reference file is not valid."
class BGeoReferenceInvalidTransformException : public BException
{
public:
    static BString GetFixedMessage();

    BGeoReferenceInvalidTransformException() = default;
    BGeoReferenceInvalidTransformException(BString const& location, BString const& details);
    ~BGeoReferenceInvalidTransformException() override;

protected:
    // For subclasses that bring their own fixed message.
    BGeoReferenceInvalidTransformException(BString const& message, BString const& location, BString const& details);
};

} // namespace RezIvur
