#pragma once

#include "Platform/RezIvur/BException.h"

namespace RezIvur
{

// Fixed message: "The coordinate system operation could not be completed."
class BCoordSysException : public BException
{
public:
    static BString GetFixedMessage();

    BCoordSysException() = default;
    BCoordSysException(BString const& location, BString const& details);
    ~BCoordSysException() override;

protected:
    // For subclasses that bring their own fixed message.
    BCoordSysException(BString const& message, BString const& location, BString const& details);
};

} // namespace RezIvur
