#pragma once

#include "Platform/RezIvur/BException.h"

namespace GeoTransform
{

// Fixed message: "The raster transformation cannot be set up."; the details say why.
class BRasterTransformerException : public RezIvur::BException
{
public:
    static RezIvur::BString GetFixedMessage();

    BRasterTransformerException(RezIvur::BString const& location, RezIvur::BString const& details);
    ~BRasterTransformerException() override;
};

} // namespace GeoTransform
