#pragma once

#include "Common/Code/General/CException.h"

namespace ORV::Core
{

// "[Internal Error]: Document with a coordinate system is expected."
class CExceptionCoordinateSystemMissing : public Common::CException
{
public:
    CExceptionCoordinateSystemMissing(Common::CString const& file, long line);
    ~CExceptionCoordinateSystemMissing() override;
};

} // namespace ORV::Core
