#include "Core/Geo/CExceptionInformationRetrievalFailed.h"

#include <QObject>

namespace ORV::Core
{

// Translated at each throw, so that a change of language shows at the next error.
CExceptionInformationRetrievalFailed::CExceptionInformationRetrievalFailed(Common::CString const& file,
                                                                           long line)
    : Common::CException(QObject::tr("[Internal Error]: Function cannot retrieve the required information."),
                         eNormal, file, line)
{
}

CExceptionInformationRetrievalFailed::~CExceptionInformationRetrievalFailed() = default;

} // namespace ORV::Core
