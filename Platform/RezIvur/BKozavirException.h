#pragma once

#include "Platform/RezIvur/BCoordSysException.h"

namespace RezIvur
{

// Fixed message: "The coordinate engine reported an error."
class BKozavirException : public BCoordSysException
{
public:
    static BString GetFixedMessage();

    BKozavirException() = default;
    BKozavirException(BString const& location, BString const& details);
    ~BKozavirException() override;

protected:
    // For subclasses that bring their own fixed message.
    BKozavirException(BString const& message, BString const& location, BString const& details);
};

} // namespace RezIvur
