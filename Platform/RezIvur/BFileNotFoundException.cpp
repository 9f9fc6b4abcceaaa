/*
 * Gives missing-file errors their fixed text and leaves storing and logging to BException.
 */
#include "Platform/RezIvur/BFileNotFoundException.h"

namespace RezIvur
{

BString BFileNotFoundException::GetFixedMessage()
{
    return BString(L"The file could not be found.");
}

// The fixed text comes from a static method, so it can be called before the base exists.
BFileNotFoundException::BFileNotFoundException(BString const& location, BString const& details)
    : BException(GetFixedMessage(), location, details)
{
}

BFileNotFoundException::BFileNotFoundException(BString const& message, BString const& location, BString const& details)
    : BException(message, location, details)
{
}

BFileNotFoundException::~BFileNotFoundException() = default;

} // namespace RezIvur
