/*
 * The public constructor supplies the fixed message itself, while the protected one passes on a
 * subclass's own message; both hand location and details to BException unchanged.
 */
#include "Platform/RezIvur/BUnsupportedFileTypeException.h"

namespace RezIvur
{

BString BUnsupportedFileTypeException::GetFixedMessage()
{
    return BString(L"The file type is not supported.");
}

BUnsupportedFileTypeException::BUnsupportedFileTypeException(BString const& location, BString const& details)
    : BException(GetFixedMessage(), location, details)
{
}

BUnsupportedFileTypeException::BUnsupportedFileTypeException(BString const& message, BString const& location, BString const& details)
    : BException(message, location, details)
{
}

BUnsupportedFileTypeException::~BUnsupportedFileTypeException() = default;

} // namespace RezIvur
