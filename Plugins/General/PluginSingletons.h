#pragma once

namespace ORV
{

// Lists the bundle's filter objects and the About box with the product's set-up; every entry calls
// it before its first dispatch (later calls do nothing).
void RegisterPluginSingletons();

} // namespace ORV
