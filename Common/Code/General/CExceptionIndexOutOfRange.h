/*
 * Lets a handler pick out index errors by type; adds no data.
 */
#pragma once

#include "Common/Code/General/CException.h"

namespace Common
{

class CExceptionIndexOutOfRange : public CException
{
public:
    CExceptionIndexOutOfRange(CString const& file, long line);
    ~CExceptionIndexOutOfRange() override;
};

} // namespace Common
