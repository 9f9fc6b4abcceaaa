#pragma once

// The string IDs the editor learns from the bundle's manifest when it loads the product, for tests
// that call the product's entries without loading the bundle.

#include "Host/Engine/CStringIdTable.h"
#include "Plugins/General/CCommandFilter.h"
#include "Plugins/General/CSelectionGetterPlugin.h"

namespace ProductStringIds
{

inline void Add(Host::CStringIdTable& table)
{
    table.Add(ORV::CCommandFilter::kStringID);
    table.Add(ORV::CSelectionGetterPlugin::kStringID);
}

} // namespace ProductStringIds
