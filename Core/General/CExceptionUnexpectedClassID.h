#pragma once

#include "Common/Code/General/CException.h"

namespace ORV::Core
{

// A descriptor object of a class the reader did not expect.
class CExceptionUnexpectedClassID : public Common::CException
{
public:
    CExceptionUnexpectedClassID(Common::CString const& sourceFile, long line);
    ~CExceptionUnexpectedClassID() override;
};

} // namespace ORV::Core
