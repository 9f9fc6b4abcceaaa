#pragma once

#include "Platform/RezIvur/BCoordSysException.h"

namespace RezIvur
{

// Fixed message: "The coordinate system repository reported an error."
class BCoordSysRepositoryException : public BCoordSysException
{
public:
    static BString GetFixedMessage();

    BCoordSysRepositoryException() = default;
    BCoordSysRepositoryException(BString const& location, BString const& details);
    ~BCoordSysRepositoryException() override;

protected:
    // For subclasses that bring their own fixed message.
    BCoordSysRepositoryException(BString const& message, BString const& location, BString const& details);
};

} // namespace RezIvur
