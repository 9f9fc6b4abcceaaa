#pragma once

#include "Common/Code/General/CString.h"

namespace Common::Geo
{

// Minutes and seconds of a degree (the names are the established ones).
inline constexpr double MINUTES_PER_HOUR = 60.0;
inline constexpr double SECONDS_PER_HOUR = 3600.0;

// The data-source files inside the installation, relative to its plug-in folder.
CString const& kDefaultDataSourceName();
CString const& kDefaultCustomDataSourceName();

} // namespace Common::Geo
