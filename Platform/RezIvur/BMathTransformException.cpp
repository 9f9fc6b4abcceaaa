/*
 * Supplies the error raised when a transform cannot be fitted or built: the public constructor
 * fills in the fixed message, while the protected one passes a subclass's own message to
 * BException.
 */
#include "Platform/RezIvur/BMathTransformException.h"

namespace RezIvur
{

BString BMathTransformException::GetFixedMessage()
{
    return BString(L"The math transform could not be computed.");
}

BMathTransformException::BMathTransformException(BString const& location, BString const& details)
    : BException(GetFixedMessage(), location, details)
{
}

BMathTransformException::BMathTransformException(BString const& message, BString const& location, BString const& details)
    : BException(message, location, details)
{
}

BMathTransformException::~BMathTransformException() = default;

} // namespace RezIvur
