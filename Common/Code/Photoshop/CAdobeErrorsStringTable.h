#pragma once

#include "Common/Code/General/CSingleton.h"
#include "Common/Code/General/CStringTableBase.h"

namespace Common
{

// Texts of the SP layer's result codes, translated when the table is built.
class CAdobeErrorsStringTable : public CSingleton<CAdobeErrorsStringTable>, public CStringTableBase
{
public:
    CAdobeErrorsStringTable();
    ~CAdobeErrorsStringTable() override;
};

} // namespace Common
