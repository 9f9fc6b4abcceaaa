/*
 * Reports an index out of range with a fixed, translated text; the message does not include the
 * index itself.
 */
#include "Common/Code/General/CExceptionIndexOutOfRange.h"

#include <QObject>

namespace Common
{

CExceptionIndexOutOfRange::CExceptionIndexOutOfRange(CString const& file, long line)
    : CException(QObject::tr("[Internal Error]: The specified index is out of range."), eNormal, file, line)
{
}

CExceptionIndexOutOfRange::~CExceptionIndexOutOfRange() = default;

} // namespace Common
