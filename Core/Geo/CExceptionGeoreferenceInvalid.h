#pragma once

#include "Common/Code/General/CException.h"

namespace ORV::Core
{

// "[Internal Error]: Valid georeferencing is expected."
class CExceptionGeoreferenceInvalid : public Common::CException
{
public:
    CExceptionGeoreferenceInvalid(Common::CString const& file, long line);
    ~CExceptionGeoreferenceInvalid() override;
};

} // namespace ORV::Core
