/*
 * Fixes the code at -128 and takes the text from the Adobe table under the key 'stop', not under
 * -128.
 */
#include "Common/Code/Photoshop/CPSCancelException.h"

#include "Common/Code/Photoshop/CAdobeErrorsStringTable.h"

namespace Common::Photoshop
{

CPSCancelException::CPSCancelException(CString const& file, long line) : CPSException(-128, file, line) {}

CPSCancelException::~CPSCancelException() = default;

CString CPSCancelException::GetString() const
{
    return CAdobeErrorsStringTable::Get()->GetString('stop');
}

} // namespace Common::Photoshop
