/*
 * Gives unknown errors a type of their own under CException.
 */
#pragma once

#include "Common/Code/General/CException.h"

namespace Common
{

class CExceptionUnknown : public CException
{
public:
    CExceptionUnknown(CString const& file, long line);
    ~CExceptionUnknown() override;
};

} // namespace Common
