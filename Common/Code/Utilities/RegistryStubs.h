#pragma once

// There is no registry on this platform: the look-ups answer with their defaults.

#include "Common/Code/General/CString.h"

namespace Common
{

int TestRegistryValue(CString const& key, CString const& valueName, int defaultValue);
unsigned long FindRegistryValueInKey(CString const& key, unsigned long index);

} // namespace Common
