#pragma once

#include "Common/Code/General/CException.h"

namespace ORV::Core
{

// "[Internal Error]: Geodetic coordinate system is expected."
class CExceptionNonGeodeticCooordinateSystem : public Common::CException
{
public:
    CExceptionNonGeodeticCooordinateSystem(Common::CString const& file, long line);
    ~CExceptionNonGeodeticCooordinateSystem() override;
};

} // namespace ORV::Core
