/*
 * Puts these request tools in front of the ones installed before them: a reprojection runs the
 * shared filter here, while a crop is passed down to the earlier tools.
 */
#include "Plugins/Reprojection/CReprojectionRequestTools.h"

#include "Common/Code/General/CException.h"
#include "Core/Geo/CGeoreferenceInfo.h"
#include "Plugins/Reprojection/CReprojectionFilter.h"

#include <QObject>

namespace ORV::Reprojection
{

void CReprojectionRequestTools::InstallOnce()
{
    // Constructed on the first call only, so m_next holds whatever was installed at that moment.
    static CReprojectionRequestTools s_tools(Installed());
    if (Installed() != &s_tools)
        Install(&s_tools);
}

bool CReprojectionRequestTools::Reproject(ORV::CTransformationData const& data,
                                          Core::Geo::CGeoreferenceInfo& destination)
{
    CReprojectionFilter* const filter = CReprojectionFilter::Get();
    if (!filter->Execute(data))
        return false;
    // Reached only after a successful run; when Execute returns false the caller's georeference is
    // left as it was.
    destination = filter->m_destinationGeoreference;
    return true;
}

bool CReprojectionRequestTools::GeoCrop(Common::CString const& name, RezIvur::BRect const& rectangle)
{
    // Forwarding to itself would recurse without end.
    if (m_next == nullptr || m_next == this)
        throw Common::CException(Common::CString(QObject::tr("The command is not available.")),
                                 Common::CException::eNormal, CEXCEPTION_LOCATION);
    return m_next->GeoCrop(name, rectangle);
}

} // namespace ORV::Reprojection
