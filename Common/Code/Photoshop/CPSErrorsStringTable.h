#pragma once

#include "Common/Code/General/CSingleton.h"
#include "Common/Code/General/CStringTableBase.h"

namespace Common::Photoshop
{

// Texts of the editor's own result codes, translated when the table is built.
class CPSErrorsStringTable : public CSingleton<CPSErrorsStringTable>, public CStringTableBase
{
public:
    CPSErrorsStringTable();
    ~CPSErrorsStringTable() override;
};

} // namespace Common::Photoshop
