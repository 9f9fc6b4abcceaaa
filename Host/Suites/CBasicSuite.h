#pragma once

#include "Platform/Photoshop/SPBasic.h"

namespace Host
{

// The SP basic suite over the current engine.
class CBasicSuite
{
public:
    static SPBasicSuite* Table();
};

} // namespace Host
