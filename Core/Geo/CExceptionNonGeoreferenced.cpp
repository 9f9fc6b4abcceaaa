#include "Core/Geo/CExceptionNonGeoreferenced.h"

#include <QObject>

namespace ORV::Core
{

// Translated at each throw, so that a change of language shows at the next error.
CExceptionNonGeoreferenced::CExceptionNonGeoreferenced(Common::CString const& file, long line)
    : Common::CException(QObject::tr("[Internal Error]: Georeferenced document is expected."), eNormal, file,
                         line)
{
}

CExceptionNonGeoreferenced::~CExceptionNonGeoreferenced() = default;

} // namespace ORV::Core
