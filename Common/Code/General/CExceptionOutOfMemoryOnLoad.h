#pragma once

#include "Common/Code/General/CException.h"

namespace Common
{

// Memory ran out while a file was being read; the file is named so that the user can be told which.
class CExceptionOutOfMemoryOnLoad : public CException
{
public:
    CExceptionOutOfMemoryOnLoad(CString const& path, CString const& file, long line);
    ~CExceptionOutOfMemoryOnLoad() override;

    CString const& GetPath() const { return m_path; }

private:
    CString m_path;
};

} // namespace Common
