#pragma once

#include "Common/Code/General/CException.h"

namespace Common::Photoshop
{

// A key that is not in a descriptor: callers that can do without the value catch exactly this.
class CExceptionDescriptorHasNoKey : public CException
{
public:
    CExceptionDescriptorHasNoKey(CString const& file, long line);
    ~CExceptionDescriptorHasNoKey() override;
};

} // namespace Common::Photoshop
