#pragma once

#include "Platform/Photoshop/PIZString.h"

namespace Host
{

// The Unicode string suite over the engine's counted strings. A string that is not live answers 'Parm'.
class CZStringSuite
{
public:
    static PIZStringSuite1* Table();
};

} // namespace Host
