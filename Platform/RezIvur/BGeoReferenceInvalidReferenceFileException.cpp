/*
 * Builds the exception for an invalid reference file: the public constructor with arguments puts
 * GetFixedMessage in front of location and details, and the protected one lets a subclass replace
 * that text while BException still receives all three parts.
 */
#include "Platform/RezIvur/BGeoReferenceInvalidReferenceFileException.h"

namespace RezIvur
{

BString BGeoReferenceInvalidReferenceFileException::GetFixedMessage()
{
    return BString(L"The reference file is not valid.");
}

BGeoReferenceInvalidReferenceFileException::BGeoReferenceInvalidReferenceFileException(BString const& location, BString const& details)
    : BException(GetFixedMessage(), location, details)
{
}

BGeoReferenceInvalidReferenceFileException::BGeoReferenceInvalidReferenceFileException(BString const& message, BString const& location, BString const& details)
    : BException(message, location, details)
{
}

BGeoReferenceInvalidReferenceFileException::~BGeoReferenceInvalidReferenceFileException() = default;

} // namespace RezIvur
