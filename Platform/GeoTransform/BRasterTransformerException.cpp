/*
 * Gives the exceptions built here one fixed message and hands location and details on to
 * BException, so the reason for a failure travels in the details alone.
 */
#include "Platform/GeoTransform/BRasterTransformerException.h"

namespace GeoTransform
{

RezIvur::BString BRasterTransformerException::GetFixedMessage()
{
    return RezIvur::BString(L"The raster transformation cannot be set up.");
}

BRasterTransformerException::BRasterTransformerException(RezIvur::BString const& location,
                                                         RezIvur::BString const& details)
    : RezIvur::BException(GetFixedMessage(), location, details)
{
}

BRasterTransformerException::~BRasterTransformerException() = default;

} // namespace GeoTransform
