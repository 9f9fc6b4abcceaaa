#pragma once

#include "Platform/Photoshop/PIActionDescriptor.h"

namespace Host
{

// The action descriptor suite over the engine's descriptor model. A handle that is not a live
// descriptor of the engine, a missing key or a null out-parameter answers -1715; a value of another
// type than the one asked for answers -1700.
class CDescriptorSuite
{
public:
    static PIActionDescriptorSuite2* Table();
};

} // namespace Host
