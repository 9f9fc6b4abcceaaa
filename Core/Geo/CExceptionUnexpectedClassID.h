#pragma once

#include "Common/Code/General/CException.h"

namespace ORV::Core
{

// "[Internal Error]: Unexpected class ID."
class CExceptionUnexpectedClassID : public Common::CException
{
public:
    CExceptionUnexpectedClassID(Common::CString const& file, long line);
    ~CExceptionUnexpectedClassID() override;
};

} // namespace ORV::Core
