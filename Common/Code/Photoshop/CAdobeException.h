#pragma once

#include "Common/Code/General/CException.h"

#include <cstdint>

namespace Common
{

// A failing call of the SP layer or the dialog manager, with the whole 32-bit result (usually a
// four-character code such as 'stop'). Its text comes from the Adobe error table when the table
// holds the code, else it is the message.
class CAdobeException : public CException
{
public:
    CAdobeException(int32_t code, CString const& file, long line, CString const& message);
    ~CAdobeException() override;

    CString GetString() const override;
    void TraceError() override;
    // True when the code is not 0 and the Adobe table holds it.
    virtual bool HasAssociatedString() const;

    int32_t GetErrorCode() const { return m_errorCode; }

private:
    static int32_t MapErrorCode(int32_t code);

    int32_t m_errorCode;
};

} // namespace Common
