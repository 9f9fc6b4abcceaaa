/*
 * Builds the exception for a failed write of a reference file; location and details go to
 * BException unchanged, behind either the text of GetFixedMessage or the message a subclass passes
 * to the protected constructor.
 */
#include "Platform/RezIvur/BGeoReferenceWriteException.h"

namespace RezIvur
{

BString BGeoReferenceWriteException::GetFixedMessage()
{
    return BString(L"A problem occured while trying to write the reference file.");
}

BGeoReferenceWriteException::BGeoReferenceWriteException(BString const& location, BString const& details)
    : BException(GetFixedMessage(), location, details)
{
}

BGeoReferenceWriteException::BGeoReferenceWriteException(BString const& message, BString const& location, BString const& details)
    : BException(message, location, details)
{
}

BGeoReferenceWriteException::~BGeoReferenceWriteException() = default;

} // namespace RezIvur
