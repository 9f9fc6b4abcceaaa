/*
 * A distinct type, so that a missing dialog item can be caught separately.
 */
#pragma once

#include "Common/Code/General/CException.h"

namespace Common
{

class CExceptionDialogItemNotFound : public CException
{
public:
    CExceptionDialogItemNotFound(CString const& file, long line);
    ~CExceptionDialogItemNotFound() override;
};

} // namespace Common
