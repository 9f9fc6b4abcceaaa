/*
 * Finds the text for a failing editor call by its stored code, trying the editor's table before
 * the base class, and tells a cancel from a real error.
 */
#include "Common/Code/Photoshop/CPSException.h"

#include "Common/Code/Photoshop/CPSErrorsStringTable.h"

namespace Common::Photoshop
{

CPSException::CPSException(int32_t code, CString const& file, long line)
    : CAdobeException(code, file, line, CString())
{
}

CPSException::~CPSException() = default;

CString CPSException::GetString() const
{
    CPSErrorsStringTable const* table = CPSErrorsStringTable::Get();
    if (table->HasString(GetErrorCode()))
        return table->GetString(GetErrorCode());
    return CAdobeException::GetString();
}

void CPSException::TraceError()
{
    HasAssociatedString();
}

bool CPSException::HasAssociatedString() const
{
    return GetErrorCode() != 0 && CPSErrorsStringTable::Get()->HasString(GetErrorCode());
}

bool CPSException::IsCancel() const
{
    // A cancel that came through Check32 is a plain CPSException, so the code is compared here,
    // not the type.
    return GetErrorCode() == -128;
}

} // namespace Common::Photoshop
