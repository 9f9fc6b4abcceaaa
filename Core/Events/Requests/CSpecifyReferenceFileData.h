#pragma once

#include "Common/Code/General/CString.h"
#include "Common/Code/Geo/EGeoreferenceFormat.h"

namespace ORV
{

// The Specify Reference File command's parameters. Copies are independent.
struct CSpecifyReferenceFileData
{
    Common::CString referenceFilePath;
    Common::Geo::EGeoreferenceFormat format{};
};

} // namespace ORV
