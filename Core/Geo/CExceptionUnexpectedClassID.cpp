#include "Core/Geo/CExceptionUnexpectedClassID.h"

#include <QObject>

namespace ORV::Core
{

// Translated at each throw, so that a change of language shows at the next error.
CExceptionUnexpectedClassID::CExceptionUnexpectedClassID(Common::CString const& file, long line)
    : Common::CException(QObject::tr("[Internal Error]: Unexpected class ID."), eNormal, file, line)
{
}

CExceptionUnexpectedClassID::~CExceptionUnexpectedClassID() = default;

} // namespace ORV::Core
