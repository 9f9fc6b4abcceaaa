/*
 * Lets callers catch unimplemented functionality apart from other errors, by type alone.
 */
#pragma once

#include "Common/Code/General/CException.h"

namespace Common
{

class CExceptionNotImplemented : public CException
{
public:
    CExceptionNotImplemented(CString const& file, long line);
    ~CExceptionNotImplemented() override;
};

} // namespace Common
