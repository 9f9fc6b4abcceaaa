/*
 * Reports a missing document with a fixed, translated text at normal severity, passing the throw
 * site to the base.
 */
#include "Common/Code/General/CExceptionDocumentNotFound.h"

#include <QObject>

namespace Common
{

CExceptionDocumentNotFound::CExceptionDocumentNotFound(CString const& file, long line)
    : CException(QObject::tr("[Internal Error]: Requested document not found."), eNormal, file, line)
{
}

CExceptionDocumentNotFound::~CExceptionDocumentNotFound() = default;

} // namespace Common
