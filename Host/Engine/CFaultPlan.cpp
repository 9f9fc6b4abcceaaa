/*
 * Counts calls by name and makes chosen ones fail. Fail sets a plan, and Enter counts the call
 * before using up that plan.
 */
#include "Host/Engine/CFaultPlan.h"

namespace Host
{

void CFaultPlan::Fail(std::string const& call, PIResult code, int times, int skip)
{
    m_faults[call] = Fault{code, times, skip};
}

void CFaultPlan::Clear()
{
    // The call counts stay; only the plans go.
    m_faults.clear();
}

PIResult CFaultPlan::Enter(std::string_view call)
{
    auto const counted = m_counts.find(call);
    if (counted == m_counts.end())
        m_counts.emplace(std::string(call), 1);
    else
        ++counted->second;

    auto const found = m_faults.find(call);
    if (found == m_faults.end())
        return 0;
    Fault& fault = found->second;
    // Skips are used up before failures: with skip 2 and times 1, calls one and two answer 0, the
    // third fails, and the fourth answers 0 again.
    if (fault.skip > 0)
    {
        --fault.skip;
        return 0;
    }
    // The code is copied first because erasing the plan destroys what fault refers to.
    PIResult const code = fault.code;
    if (fault.times != kAlways && --fault.times <= 0)
        m_faults.erase(found);
    return code;
}

int CFaultPlan::CallCount(std::string_view call) const
{
    auto const found = m_counts.find(call);
    return found == m_counts.end() ? 0 : found->second;
}

} // namespace Host
