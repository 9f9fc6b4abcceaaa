/*
 * Derives from CException, so a std::bad_alloc handler does not catch it.
 */
#pragma once

#include "Common/Code/General/CException.h"

namespace Common
{

class CExceptionOutOfMemory : public CException
{
public:
    CExceptionOutOfMemory(CString const& file, long line);
    ~CExceptionOutOfMemory() override;
};

} // namespace Common
