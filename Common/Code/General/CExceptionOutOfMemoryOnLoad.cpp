/*
 * Reports exhausted memory during a read, placing the path in the translated message and also
 * keeping it separately for GetPath().
 */
#include "Common/Code/General/CExceptionOutOfMemoryOnLoad.h"

#include <QObject>

namespace Common
{

CExceptionOutOfMemoryOnLoad::CExceptionOutOfMemoryOnLoad(CString const& path, CString const& file, long line)
    : CException(QObject::tr("Out of memory while reading %1.").arg(path), eNormal, file, line), m_path(path)
{
}

CExceptionOutOfMemoryOnLoad::~CExceptionOutOfMemoryOnLoad() = default;

} // namespace Common
