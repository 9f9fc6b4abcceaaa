/*
 * Reports an enum value that was not found; the fixed, translated text does not name the value.
 */
#include "Common/Code/General/CExceptionUnknownEnum.h"

#include <QObject>

namespace Common
{

CExceptionUnknownEnum::CExceptionUnknownEnum(CString const& file, long line)
    : CException(QObject::tr("[Internal Error]: Enum value is not found."), eNormal, file, line)
{
}

CExceptionUnknownEnum::~CExceptionUnknownEnum() = default;

} // namespace Common
