/*
 * Keeps the list of states and folds those added during a suspension, using the list length noted
 * at its start.
 */
#include "Host/CHistory.h"

namespace Host
{

uint32_t CHistory::Add(std::string name)
{
    uint32_t const id = m_nextId++;
    m_states.push_back(State{id, std::move(name)});
    return id;
}

void CHistory::BeginSuspension()
{
    m_suspensions.push_back(m_states.size());
}

// With 3 states at the beginning and 5 now, the list is cut to 3; keeping adds one, giving 4. Ids
// of dropped states are not reused.
void CHistory::EndSuspension(std::string const& name, bool keep)
{
    if (m_suspensions.empty())
        return;
    std::size_t const first = m_suspensions.back();
    m_suspensions.pop_back();
    bool const added = m_states.size() > first;
    m_states.resize(first);
    if (keep && added)
        Add(name);
}

} // namespace Host
