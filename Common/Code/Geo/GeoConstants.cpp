/*
 * Builds the two data-source names from the installation subfolder name, each in a static local
 * made on its first call, so no other file's start-up order matters and the returned reference
 * stays valid until exit.
 */
#include "Common/Code/Geo/GeoConstants.h"

#include "Common/Code/Geo/CGeoBaseCommon.h"

namespace Common::Geo
{

CString const& kDefaultDataSourceName()
{
    static CString const name(CGeoBaseCommon::kInstallationDataSubfolder() + QStringLiteral("/halvoren.xml"));
    return name;
}

CString const& kDefaultCustomDataSourceName()
{
    static CString const name(CGeoBaseCommon::kInstallationDataSubfolder() +
                              QStringLiteral("/customsystems.xml"));
    return name;
}

} // namespace Common::Geo
