/*
 * Reports coordinate engine errors as a kind of BCoordSysException, so handlers for that base
 * catch them too; the message is the fixed one unless a subclass supplies its own.
 */
#include "Platform/RezIvur/BKozavirException.h"

namespace RezIvur
{

BString BKozavirException::GetFixedMessage()
{
    return BString(L"The coordinate engine reported an error.");
}

BKozavirException::BKozavirException(BString const& location, BString const& details)
    : BCoordSysException(GetFixedMessage(), location, details)
{
}

BKozavirException::BKozavirException(BString const& message, BString const& location, BString const& details)
    : BCoordSysException(message, location, details)
{
}

BKozavirException::~BKozavirException() = default;

} // namespace RezIvur
