#pragma once

#include "Platform/RezIvur/BException.h"

namespace RezIvur
{

// Fixed message: "The object is not of the type the operation needs."
class BInvalidTypeException : public BException
{
public:
    static BString GetFixedMessage();

    BInvalidTypeException() = default;
    BInvalidTypeException(BString const& location, BString const& details);
    ~BInvalidTypeException() override;

protected:
    // For subclasses that bring their own fixed message.
    BInvalidTypeException(BString const& message, BString const& location, BString const& details);
};

} // namespace RezIvur
