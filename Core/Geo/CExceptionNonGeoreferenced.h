#pragma once

#include "Common/Code/General/CException.h"

namespace ORV::Core
{

// "[Internal Error]: Georeferenced document is expected."
class CExceptionNonGeoreferenced : public Common::CException
{
public:
    CExceptionNonGeoreferenced(Common::CString const& file, long line);
    ~CExceptionNonGeoreferenced() override;
};

} // namespace ORV::Core
