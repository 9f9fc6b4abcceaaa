/*
 * Hands out one log, built on the first call to Instance.
 */
#include "Platform/CarbonUI/CMouseEventLog.h"

namespace CarbonUI
{

CMouseEventLog& CMouseEventLog::Instance()
{
    static CMouseEventLog log;
    return log;
}

} // namespace CarbonUI
