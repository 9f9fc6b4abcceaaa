/*
 * Reports exhausted memory at normal severity, with a translated text that asks the user to close
 * the application.
 */
#include "Common/Code/General/CExceptionOutOfMemory.h"

#include <QObject>

namespace Common
{

CExceptionOutOfMemory::CExceptionOutOfMemory(CString const& file, long line)
    : CException(QObject::tr("Out of memory. Please close the application."), eNormal, file, line)
{
}

CExceptionOutOfMemory::~CExceptionOutOfMemory() = default;

} // namespace Common
