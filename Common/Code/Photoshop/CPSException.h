#pragma once

#include "Common/Code/Photoshop/CAdobeException.h"

namespace Common::Photoshop
{

// A failing call of an editor suite, with its code: the low 16 bits sign-extended for the action
// suites, the whole result for 32-bit calls. Its text comes from the editor's table, then the Adobe
// table, else it is "An unknown error has occurred.".
class CPSException : public CAdobeException
{
public:
    CPSException(int32_t code, CString const& file, long line);
    ~CPSException() override;

    CString GetString() const override;
    void TraceError() override;
    // True when the code is not 0 and the editor's own table holds it.
    bool HasAssociatedString() const override;

    // The user or the editor cancelled (-128): not an error to report.
    bool IsCancel() const;
};

} // namespace Common::Photoshop
