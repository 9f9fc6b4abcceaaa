/*
 * Both look-ups ignore the key; one returns the caller's default, the other 0.
 */
#include "Common/Code/Utilities/RegistryStubs.h"

namespace Common
{

int TestRegistryValue(CString const&, CString const&, int defaultValue) { return defaultValue; }

unsigned long FindRegistryValueInKey(CString const&, unsigned long) { return 0; }

} // namespace Common
