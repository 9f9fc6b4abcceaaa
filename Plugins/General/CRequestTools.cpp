/*
 * Forwards a crop to the geo-crop plug-in and answers every reprojection with an exception, so a
 * caller of Reproject never gets a return value to test.
 */
#include "Plugins/General/CRequestTools.h"

#include "Common/Code/General/CException.h"
#include "Plugins/GeoCrop/CGeoCropPlugin.h"

#include <QCoreApplication>

namespace ORV
{

bool CRequestTools::Reproject(ORV::CTransformationData const&, Core::Geo::CGeoreferenceInfo&)
{
    throw Common::CException(Common::CString(QCoreApplication::translate("CDocument", "The command is not available.")),
                             Common::CException::eNormal, CEXCEPTION_LOCATION);
}

bool CRequestTools::GeoCrop(Common::CString const& name, RezIvur::BRect const& rectangle)
{
    return CGeoCropPlugin::Create()->Execute(name, rectangle);
}

void CRequestTools::InstallOnce()
{
    // Static because Install receives its address; tools that are already installed stay in place.
    static CRequestTools s_tools;
    if (Core::IRequestTools::Installed() == nullptr)
        Core::IRequestTools::Install(&s_tools);
}

} // namespace ORV
