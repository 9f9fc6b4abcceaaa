#pragma once

#include "Platform/Photoshop/PITypes.h"

#include <map>
#include <string>
#include <string_view>

namespace Host
{

// Planned failures of suite calls, for tests. A call is named "Suite.Function" (such as
// "ActionDescriptor.Free", "ActionControl.Play", "ZString.MakeFromCString"); a suite acquisition is
// named "Acquire:" followed by the suite name; a play of one event is also "Play:" followed by the
// event's code ("Play:save"). Every call passes through Enter, which also counts it.
class CFaultPlan
{
public:
    static constexpr int kAlways = -1;

    // The call fails with code `times` times (kAlways: from then on), after `skip` calls that succeed.
    void Fail(std::string const& call, PIResult code, int times = 1, int skip = 0);
    void Clear();

    // Counts the call; answers its planned failure code, or 0.
    PIResult Enter(std::string_view call);
    int CallCount(std::string_view call) const;

private:
    struct Fault
    {
        PIResult code;
        int times;
        int skip;
    };

    std::map<std::string, Fault, std::less<>> m_faults;
    std::map<std::string, int, std::less<>> m_counts;
};

} // namespace Host
