/*
 * Reports an unknown error with its own translated text, which differs from DefaultMessage() by
 * its prefix.
 */
#include "Common/Code/General/CExceptionUnknown.h"

#include <QObject>

namespace Common
{

CExceptionUnknown::CExceptionUnknown(CString const& file, long line)
    : CException(QObject::tr("[Internal Error]: An unknown error has occurred."), eNormal, file, line)
{
}

CExceptionUnknown::~CExceptionUnknown() = default;

} // namespace Common
