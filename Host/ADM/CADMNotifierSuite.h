#pragma once

#include "Platform/ADM/ADMNotifier.h"

namespace Host
{

// The notifier suite table over the engine's dialog manager model.
class CADMNotifierSuite
{
public:
    static ADMNotifierSuite1 const* Table();
};

} // namespace Host
