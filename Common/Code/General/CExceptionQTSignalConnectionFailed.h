/*
 * Lets a handler recognise a failed signal connection by type; it carries no extra data.
 */
#pragma once

#include "Common/Code/General/CException.h"

namespace Common
{

class CExceptionQTSignalConnectionFailed : public CException
{
public:
    CExceptionQTSignalConnectionFailed(CString const& file, long line);
    ~CExceptionQTSignalConnectionFailed() override;
};

} // namespace Common
