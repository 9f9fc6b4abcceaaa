/*
 * Lets a handler tell a missing document from other errors by type.
 */
#pragma once

#include "Common/Code/General/CException.h"

namespace Common
{

class CExceptionDocumentNotFound : public CException
{
public:
    CExceptionDocumentNotFound(CString const& file, long line);
    ~CExceptionDocumentNotFound() override;
};

} // namespace Common
