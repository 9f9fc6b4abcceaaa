/*
 * Reports functionality that is not implemented, using a fixed, translated text and normal
 * severity with the caller's throw site.
 */
#include "Common/Code/General/CExceptionNotImplemented.h"

#include <QObject>

namespace Common
{

CExceptionNotImplemented::CExceptionNotImplemented(CString const& file, long line)
    : CException(QObject::tr("[Internal Error]: The requested functionality has not been implemented."), eNormal, file, line)
{
}

CExceptionNotImplemented::~CExceptionNotImplemented() = default;

} // namespace Common
