/*
 * Supplies the exception for failed coordinate system operations: the two-argument constructor
 * passes the fixed message to BException itself, while the three-argument one passes on a message
 * chosen by a subclass.
 */
#include "Platform/RezIvur/BCoordSysException.h"

namespace RezIvur
{

BString BCoordSysException::GetFixedMessage()
{
    return BString(L"The coordinate system operation could not be completed.");
}

BCoordSysException::BCoordSysException(BString const& location, BString const& details)
    : BException(GetFixedMessage(), location, details)
{
}

BCoordSysException::BCoordSysException(BString const& message, BString const& location, BString const& details)
    : BException(message, location, details)
{
}

BCoordSysException::~BCoordSysException() = default;

} // namespace RezIvur
