/*
 * Keeps the result code beside the base exception's message and looks the text up only when asked,
 * so the table is not needed at the throw.
 */
#include "Common/Code/Photoshop/CAdobeException.h"

#include "Common/Code/Photoshop/CAdobeErrorsStringTable.h"

namespace Common
{

CAdobeException::CAdobeException(int32_t code, CString const& file, long line, CString const& message)
    : CException(message, eNormal, file, line), m_errorCode(code)
{
    MapErrorCode(code);
}

CAdobeException::~CAdobeException() = default;

CString CAdobeException::GetString() const
{
    CAdobeErrorsStringTable const* table = CAdobeErrorsStringTable::Get();
    if (table->HasString(m_errorCode))
        return table->GetString(m_errorCode);
    // A code the table lacks falls back to the base class's text.
    return CException::GetString();
}

void CAdobeException::TraceError() {}

bool CAdobeException::HasAssociatedString() const
{
    // The table holds 0 as well, hence the separate test.
    return m_errorCode != 0 && CAdobeErrorsStringTable::Get()->HasString(m_errorCode);
}

int32_t CAdobeException::MapErrorCode(int32_t)
{
    return 0;
}

} // namespace Common
