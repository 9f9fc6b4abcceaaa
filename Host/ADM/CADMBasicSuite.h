#pragma once

#include "Platform/ADM/ADMBasic.h"
#include "Platform/ADM/ADMHost.h"
#include "Platform/ADM/ADMIcon.h"

namespace Host
{

// The dialog manager's basic, host and icon suite tables.
class CADMBasicSuite
{
public:
    static ADMBasicSuite8 const* Basic();
    static ADMHostSuite6 const* Host();
    static ADMIconSuite1 const* Icon();
};

} // namespace Host
