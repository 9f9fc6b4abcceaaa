#include "Core/Geo/CExceptionCoordinateSystemMissing.h"

#include <QObject>

namespace ORV::Core
{

// Translated at each throw, so that a change of language shows at the next error.
CExceptionCoordinateSystemMissing::CExceptionCoordinateSystemMissing(Common::CString const& file, long line)
    : Common::CException(QObject::tr("[Internal Error]: Document with a coordinate system is expected."),
                         eNormal, file, line)
{
}

CExceptionCoordinateSystemMissing::~CExceptionCoordinateSystemMissing() = default;

} // namespace ORV::Core
