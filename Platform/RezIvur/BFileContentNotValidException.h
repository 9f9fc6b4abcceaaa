#pragma once

#include "Platform/RezIvur/BException.h"

namespace RezIvur
{

// Fixed message: "The content of the file is not valid."
class BFileContentNotValidException : public BException
{
public:
    static BString GetFixedMessage();

    BFileContentNotValidException() = default;
    BFileContentNotValidException(BString const& location, BString const& details);
    ~BFileContentNotValidException() override;

protected:
    // For subclasses that bring their own fixed message.
    BFileContentNotValidException(BString const& message, BString const& location, BString const& details);
};

} // namespace RezIvur
