#pragma once

#include "Platform/RezIvur/BException.h"

namespace RezIvur
{

// Fixed message: "The file could not be found."
class BFileNotFoundException : public BException
{
public:
    static BString GetFixedMessage();

    BFileNotFoundException() = default;
    BFileNotFoundException(BString const& location, BString const& details);
    ~BFileNotFoundException() override;

protected:
    // For subclasses that bring their own fixed message.
    BFileNotFoundException(BString const& message, BString const& location, BString const& details);
};

} // namespace RezIvur
