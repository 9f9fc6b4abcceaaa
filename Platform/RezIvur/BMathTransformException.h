#pragma once

#include "Platform/RezIvur/BException.h"

namespace RezIvur
{

// Fixed message: "The math transform could not be computed."
class BMathTransformException : public BException
{
public:
    static BString GetFixedMessage();

    BMathTransformException() = default;
    BMathTransformException(BString const& location, BString const& details);
    ~BMathTransformException() override;

protected:
    // For subclasses that bring their own fixed message.
    BMathTransformException(BString const& message, BString const& location, BString const& details);
};

} // namespace RezIvur
