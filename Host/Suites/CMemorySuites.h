#pragma once

#include "Platform/Photoshop/PIBufferSuite.h"
#include "Platform/Photoshop/PIHandleSuite.h"

namespace Host
{

// The handle and buffer suites over the engine's memory.
class CMemorySuites
{
public:
    static PIHandleSuite2* Handle();
    static PIBufferSuite1* Buffer();
};

} // namespace Host
