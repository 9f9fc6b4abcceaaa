/*
 * Builds the exception for an invalid transform by handing BException a message, a location and
 * details. The message comes from GetFixedMessage in the two-argument constructor and from the
 * subclass in the protected three-argument one.
 */
#include "Platform/RezIvur/BGeoReferenceInvalidTransformException.h"

namespace RezIvur
{

BString BGeoReferenceInvalidTransformException::GetFixedMessage()
{
    return BString(L"The transform in this reference file is not valid.");
}

BGeoReferenceInvalidTransformException::BGeoReferenceInvalidTransformException(BString const& location, BString const& details)
    : BException(GetFixedMessage(), location, details)
{
}

BGeoReferenceInvalidTransformException::BGeoReferenceInvalidTransformException(BString const& message, BString const& location, BString const& details)
    : BException(message, location, details)
{
}

BGeoReferenceInvalidTransformException::~BGeoReferenceInvalidTransformException() = default;

} // namespace RezIvur
