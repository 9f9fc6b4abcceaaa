/*
 * Lets a handler recognise an unknown enum value by its type.
 */
#pragma once

#include "Common/Code/General/CException.h"

namespace Common
{

class CExceptionUnknownEnum : public CException
{
public:
    CExceptionUnknownEnum(CString const& file, long line);
    ~CExceptionUnknownEnum() override;
};

} // namespace Common
