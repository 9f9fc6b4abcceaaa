#pragma once

#include "Common/Code/General/CString.h"

namespace ORV
{

// The Convert To GeoTIFF command's parameters. Copies are independent.
struct CConvertToGeoTiffData
{
    Common::CString destinationPath;
};

} // namespace ORV
