#pragma once

#include "Platform/Photoshop/SPSuites.h"

namespace Host
{

// The SP runtime's suites: plug-in identity and list over the engine's plug-ins; the access,
// adapters and files suites answer '!IMP'.
class CSPSuites
{
public:
    static SPAccessSuite3* Access();
    static SPAdaptersSuite3* Adapters();
    static SPFilesSuite3* Files();
    static SPPluginsSuite4* Plugins();
    static SPRuntimeSuite5* Runtime();
};

} // namespace Host
