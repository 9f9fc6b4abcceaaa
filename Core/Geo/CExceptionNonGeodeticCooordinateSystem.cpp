#include "Core/Geo/CExceptionNonGeodeticCooordinateSystem.h"

#include <QObject>

namespace ORV::Core
{

// Translated at each throw, so that a change of language shows at the next error.
CExceptionNonGeodeticCooordinateSystem::CExceptionNonGeodeticCooordinateSystem(Common::CString const& file,
                                                                               long line)
    : Common::CException(QObject::tr("[Internal Error]: Geodetic coordinate system is expected."), eNormal,
                         file, line)
{
}

CExceptionNonGeodeticCooordinateSystem::~CExceptionNonGeodeticCooordinateSystem() = default;

} // namespace ORV::Core
