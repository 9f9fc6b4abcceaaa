/*
 * Gives file-access errors their fixed text and leaves storing and logging to BException.
 */
#include "Platform/RezIvur/BFileAccessException.h"

namespace RezIvur
{

BString BFileAccessException::GetFixedMessage()
{
    return BString(L"Current access to the file doesn't permit the specific action.");
}

BFileAccessException::BFileAccessException(BString const& location, BString const& details)
    : BException(GetFixedMessage(), location, details)
{
}

// Passes the text straight to the base, so the log line written there already carries the
// subclass's message.
BFileAccessException::BFileAccessException(BString const& message, BString const& location, BString const& details)
    : BException(message, location, details)
{
}

BFileAccessException::~BFileAccessException() = default;

} // namespace RezIvur
