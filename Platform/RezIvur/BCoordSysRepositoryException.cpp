/*
 * Hands a location and details to BCoordSysException, with the message taken from GetFixedMessage
 * in the public constructor, or from a subclass that passes its own text through the
 * three-argument one.
 */
#include "Platform/RezIvur/BCoordSysRepositoryException.h"

namespace RezIvur
{

BString BCoordSysRepositoryException::GetFixedMessage()
{
    return BString(L"The coordinate system repository reported an error.");
}

BCoordSysRepositoryException::BCoordSysRepositoryException(BString const& location, BString const& details)
    : BCoordSysException(GetFixedMessage(), location, details)
{
}

BCoordSysRepositoryException::BCoordSysRepositoryException(BString const& message, BString const& location, BString const& details)
    : BCoordSysException(message, location, details)
{
}

BCoordSysRepositoryException::~BCoordSysRepositoryException() = default;

} // namespace RezIvur
