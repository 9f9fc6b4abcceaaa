/*
 * Builds the internal error for an unexpected class ID, passing its translated text and the
 * throwing place to the base class.
 */
#include "Core/General/CExceptionUnexpectedClassID.h"

#include <QObject>

namespace ORV::Core
{

CExceptionUnexpectedClassID::CExceptionUnexpectedClassID(Common::CString const& sourceFile, long line)
    : CException(QObject::tr("[Internal Error]: Unexpected class ID."), eNormal, sourceFile, line)
{
}

CExceptionUnexpectedClassID::~CExceptionUnexpectedClassID() = default;

} // namespace ORV::Core
