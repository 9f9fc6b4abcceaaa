/*
 * Builds the exception for an object of the wrong type, passing BException the text of
 * GetFixedMessage or, through the protected constructor, a subclass's own message, each with
 * location and details.
 */
#include "Platform/RezIvur/BInvalidTypeException.h"

namespace RezIvur
{

BString BInvalidTypeException::GetFixedMessage()
{
    return BString(L"The object is not of the type the operation needs.");
}

BInvalidTypeException::BInvalidTypeException(BString const& location, BString const& details)
    : BException(GetFixedMessage(), location, details)
{
}

BInvalidTypeException::BInvalidTypeException(BString const& message, BString const& location, BString const& details)
    : BException(message, location, details)
{
}

BInvalidTypeException::~BInvalidTypeException() = default;

} // namespace RezIvur
