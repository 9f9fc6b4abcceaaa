#pragma once

#include "Common/Code/Photoshop/CPSException.h"

namespace Common::Photoshop
{

// An editor call that the user or the editor cancelled (-128). It is a CPSException, so every catch
// of host errors still sees it; catch sites that report errors recognise it (or IsCancel()) and end
// quietly. Its text is the Adobe table's "[Adobe error]: User cancelled.".
class CPSCancelException : public CPSException
{
public:
    CPSCancelException(CString const& file, long line);
    ~CPSCancelException() override;

    CString GetString() const override;
};

} // namespace Common::Photoshop
