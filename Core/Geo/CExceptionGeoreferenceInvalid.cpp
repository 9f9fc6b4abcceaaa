#include "Core/Geo/CExceptionGeoreferenceInvalid.h"

#include <QObject>

namespace ORV::Core
{

// Translated at each throw, so that a change of language shows at the next error.
CExceptionGeoreferenceInvalid::CExceptionGeoreferenceInvalid(Common::CString const& file, long line)
    : Common::CException(QObject::tr("[Internal Error]: Valid georeferencing is expected."), eNormal, file,
                         line)
{
}

CExceptionGeoreferenceInvalid::~CExceptionGeoreferenceInvalid() = default;

} // namespace ORV::Core
