/*
 * Passes the fixed message, or one supplied by a subclass, to BException together with location
 * and details. GetFixedMessage is static, so a subclass cannot override it for the two-argument
 * constructor and uses the three-argument one instead.
 */
#include "Platform/RezIvur/BGeoReferenceInvalidCoordSysException.h"

namespace RezIvur
{

BString BGeoReferenceInvalidCoordSysException::GetFixedMessage()
{
    return BString(L"The coordinate system in this reference file is not valid.");
}

BGeoReferenceInvalidCoordSysException::BGeoReferenceInvalidCoordSysException(BString const& location, BString const& details)
    : BException(GetFixedMessage(), location, details)
{
}

BGeoReferenceInvalidCoordSysException::BGeoReferenceInvalidCoordSysException(BString const& message, BString const& location, BString const& details)
    : BException(message, location, details)
{
}

BGeoReferenceInvalidCoordSysException::~BGeoReferenceInvalidCoordSysException() = default;

} // namespace RezIvur
