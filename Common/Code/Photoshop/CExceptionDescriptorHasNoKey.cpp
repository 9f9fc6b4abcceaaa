/*
 * Fixes the message and the eNormal level for a missing descriptor key, so the thrower supplies
 * just the file and line.
 */
#include "Common/Code/Photoshop/CExceptionDescriptorHasNoKey.h"

#include <QObject>

namespace Common::Photoshop
{

CExceptionDescriptorHasNoKey::CExceptionDescriptorHasNoKey(CString const& file, long line)
    : CException(QObject::tr("[Internal Error]: key is missing from the descriptor."), eNormal, file, line)
{
}

CExceptionDescriptorHasNoKey::~CExceptionDescriptorHasNoKey() = default;

} // namespace Common::Photoshop
