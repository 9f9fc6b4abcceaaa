/*
 * Gives invalid-content errors their fixed text and leaves storing and logging to BException.
 */
#include "Platform/RezIvur/BFileContentNotValidException.h"

namespace RezIvur
{

BString BFileContentNotValidException::GetFixedMessage()
{
    return BString(L"The content of the file is not valid.");
}

BFileContentNotValidException::BFileContentNotValidException(BString const& location, BString const& details)
    : BException(GetFixedMessage(), location, details)
{
}

// The text handed in replaces the fixed one entirely, in the log line as well as in what().
BFileContentNotValidException::BFileContentNotValidException(BString const& message, BString const& location, BString const& details)
    : BException(message, location, details)
{
}

BFileContentNotValidException::~BFileContentNotValidException() = default;

} // namespace RezIvur
