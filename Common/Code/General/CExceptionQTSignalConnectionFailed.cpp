/*
 * Reports a failed Qt signal connection with a fixed, translated text; which signal was involved
 * is not part of the message.
 */
#include "Common/Code/General/CExceptionQTSignalConnectionFailed.h"

#include <QObject>

namespace Common
{

CExceptionQTSignalConnectionFailed::CExceptionQTSignalConnectionFailed(CString const& file, long line)
    : CException(QObject::tr("[Internal Error]: Attempt to make a Qt signal connection has failed."), eNormal, file, line)
{
}

CExceptionQTSignalConnectionFailed::~CExceptionQTSignalConnectionFailed() = default;

} // namespace Common
