/*
 * Supplies the fixed, translated text for a missing dialog item at normal severity; the caller
 * adds only the throw site.
 */
#include "Common/Code/General/CExceptionDialogItemNotFound.h"

#include <QObject>

namespace Common
{

CExceptionDialogItemNotFound::CExceptionDialogItemNotFound(CString const& file, long line)
    : CException(QObject::tr("[Internal Error]: The requested dialog item cannot be found."), eNormal, file, line)
{
}

CExceptionDialogItemNotFound::~CExceptionDialogItemNotFound() = default;

} // namespace Common
