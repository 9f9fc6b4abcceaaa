#pragma once

#include "Platform/Photoshop/PIAliasSuite.h"
#include "Platform/Photoshop/PIChannelPorts.h"
#include "Platform/Photoshop/PIColorSpace.h"
#include "Platform/Photoshop/PIMinorSuites.h"
#include "Platform/Photoshop/PIPropertySuite.h"
#include "Platform/Photoshop/PIUIHooks.h"

namespace Host
{

// The editor's smaller suites: aliases from paths and from a folder and a name, the cursor, the
// play-in-progress property.
// Channel ports and colour conversion are CChannelPortsSuite's and CColorSpaceSuite's; the
// patterns and get-path suites answer '!IMP'.
class CEditorSuites
{
public:
    static PIAliasSuite1* Alias();
    static PIUIHooksSuite2* UIHooks();
    static PIPropertySuite1* Property();
    static PIChannelPortsSuite3* ChannelPorts();
    static PIColorSpaceSuite1* ColorSpace();
    static PIPatternsSuite1* Patterns();
    static PIGetPathSuite1* GetPath();
};

} // namespace Host
