#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Host
{

// The History list of the current document: named states, oldest first. While a suspension is open,
// the states added are folded into one named state when it ends.
class CHistory
{
public:
    struct State
    {
        uint32_t id;
        std::string name;
    };

    uint32_t Add(std::string name);
    std::vector<State> const& States() const { return m_states; }

    // Suspensions nest; each end folds what was added since its own beginning.
    void BeginSuspension();
    // keep: fold the states into one state named `name` (none when nothing was added); otherwise
    // the states are dropped.
    void EndSuspension(std::string const& name, bool keep);
    bool IsSuspended() const { return !m_suspensions.empty(); }

private:
    std::vector<State> m_states;
    std::vector<std::size_t> m_suspensions;
    uint32_t m_nextId = 1;
};

} // namespace Host
