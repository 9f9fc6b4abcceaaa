#pragma once

#include "Common/Code/General/CException.h"

namespace ORV::Core
{

// "[Internal Error]: Function cannot retrieve the required information."
class CExceptionInformationRetrievalFailed : public Common::CException
{
public:
    CExceptionInformationRetrievalFailed(Common::CString const& file, long line);
    ~CExceptionInformationRetrievalFailed() override;
};

} // namespace ORV::Core
