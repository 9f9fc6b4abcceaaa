// The unload guard's replacement, exported under the system function's name and signature.

#include "Core/General/MacOSHack.h"

extern "C" __attribute__((visibility("default"))) void CFBundleUnloadExecutableAdvanced(CFBundleRef bundle)
{
    ORV::Core::CFBundleUnloadExecutableAdvanced(bundle);
}
