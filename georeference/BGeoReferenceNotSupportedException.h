#pragma once

#include "Platform/RezIvur/BException.h"

namespace GeoReferenceManager
{

// Thrown where a reference type does not offer the operation asked of it.
// Fixed message: "The operation being performed is not supported by this reference type"
class BGeoReferenceNotSupportedException : public RezIvur::BException
{
public:
    static RezIvur::BString GetFixedMessage();

    BGeoReferenceNotSupportedException(RezIvur::BString const& location, RezIvur::BString const& details);
    ~BGeoReferenceNotSupportedException() override;
};

} // namespace GeoReferenceManager
