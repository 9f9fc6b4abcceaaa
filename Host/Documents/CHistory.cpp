#include "Host/Documents/CHistory.h"

#include <algorithm>

namespace Host
{

CHistory::CHistory() : m_nextId(std::make_shared<uint32_t>(1))
{
}

CHistory::CHistory(std::shared_ptr<uint32_t> nextId) : m_nextId(nextId ? std::move(nextId) : std::make_shared<uint32_t>(1))
{
}

uint32_t CHistory::Add(std::string name, Content content)
{
    std::size_t const snapshots = m_snapshots.size();
    // Keep the states up to the current one; over a snapshot (or an empty list) keep none.
    std::size_t const keep = m_current > snapshots ? m_current - snapshots : 0;
    // The only step that can fail comes first, while nothing has changed.
    if (m_states.capacity() < keep + 1)
        m_states.reserve(std::max(keep + 1, 2 * m_states.capacity()));
    if (keep < m_states.size())
        m_states.erase(m_states.begin() + static_cast<std::ptrdiff_t>(keep), m_states.end());
    for (std::size_t& begun : m_suspensions)
        begun = std::min(begun, keep);
    // Inside a suspension only the last two steps are kept, the one its end folds into the named
    // state and the one an undo goes back to: a long work costs what it changed, not a whole
    // document per step.
    if (!m_suspensions.empty() && m_states.size() >= m_suspensions.back() + 2)
    {
        m_states.erase(m_states.end() - 2);
        m_suspendedLists.back().folded = true;
    }
    uint32_t const id = (*m_nextId)++;
    m_states.push_back(State{id, std::move(name), false, std::move(content)});
    DropOldestPastLimit();
    m_current = Count();
    return id;
}

void CHistory::DropOldestPastLimit()
{
    if (IsSuspended() || m_states.size() <= m_statesLimit)
        return;
    m_states.erase(m_states.begin(), m_states.end() - static_cast<std::ptrdiff_t>(m_statesLimit));
}

uint32_t CHistory::AddSnapshot(std::string name, Content content)
{
    uint32_t const id = (*m_nextId)++;
    m_snapshots.push_back(State{id, std::move(name), true, std::move(content)});
    // The current entry keeps its place: palette indexes below the snapshots move down by one.
    if (m_current >= m_snapshots.size())
        ++m_current;
    else if (m_current == 0)
        m_current = m_snapshots.size();
    return id;
}

CHistory::State const* CHistory::At(std::size_t index) const
{
    if (index == 0 || index > Count())
        return nullptr;
    if (index <= m_snapshots.size())
        return &m_snapshots[index - 1];
    return &m_states[index - 1 - m_snapshots.size()];
}

std::size_t CHistory::IndexOf(uint32_t id) const
{
    for (std::size_t index = 1; index <= Count(); ++index)
        if (At(index)->id == id)
            return index;
    return 0;
}

bool CHistory::Select(std::size_t index)
{
    if (At(index) == nullptr)
        return false;
    m_current = index;
    return true;
}

bool CHistory::SelectId(uint32_t id)
{
    return Select(IndexOf(id));
}

bool CHistory::StepBackward()
{
    // Stepping back walks the history states only; it does not go up into the snapshots.
    if (m_current <= m_snapshots.size() + 1)
        return false;
    --m_current;
    return true;
}

bool CHistory::Undo()
{
    if (IsSuspended())
    {
        if (m_states.size() <= m_suspensions.back() || m_current != Count())
            return false;
        // The one step left stands for several whose states are gone.
        if (m_suspendedLists.back().folded && m_states.size() == m_suspensions.back() + 1)
            return false;
        // The step taken back is gone: the next one replaces it.
        m_states.pop_back();
        m_current = Count();
        return true;
    }
    if (m_current == Count())
        return StepBackward();
    if (m_current + 1 == Count())
        return StepForward();
    return false;
}

bool CHistory::StepForward()
{
    if (m_current == 0 || m_current >= Count())
        return false;
    if (m_current <= m_snapshots.size())
    {
        if (m_states.empty())
            return false;
        m_current = m_snapshots.size() + 1;
        return true;
    }
    ++m_current;
    return true;
}

bool CHistory::Delete(std::size_t index)
{
    if (At(index) == nullptr)
        return false;
    std::size_t const snapshots = m_snapshots.size();
    if (index <= snapshots)
    {
        m_snapshots.erase(m_snapshots.begin() + static_cast<std::ptrdiff_t>(index - 1));
        if (m_current == index)
            m_current = m_states.empty() ? (m_snapshots.empty() ? 0 : 1) : Count();
        else if (m_current > index)
            --m_current;
        return true;
    }
    std::size_t const state = index - 1 - snapshots;
    m_states.resize(state);
    for (std::size_t& begun : m_suspensions)
        begun = std::min(begun, state);
    if (m_current >= index)
        m_current = index - 1;
    return true;
}

void CHistory::Purge()
{
    State const* current = Current();
    if (current == nullptr || current->snapshot)
    {
        m_states.clear();
        return;
    }
    State const kept = *current;
    m_states.assign(1, kept);
    m_current = m_snapshots.size() + 1;
    m_suspensions.assign(m_suspensions.size(), 0);
}

void CHistory::Clear()
{
    m_snapshots.clear();
    m_states.clear();
    m_current = 0;
    m_suspensions.assign(m_suspensions.size(), 0);
}

void CHistory::BeginSuspension()
{
    m_suspensions.push_back(m_states.size());
    m_suspendedLists.push_back({m_states, m_current});
}

void CHistory::CancelSuspension()
{
    if (m_suspensions.empty())
        return;
    m_suspensions.pop_back();
    SSuspendedList& list = m_suspendedLists.back();
    m_states = std::move(list.states);
    m_current = std::min(list.current, Count());
    m_suspendedLists.pop_back();
}

void CHistory::EndSuspension(std::string const& name, bool succeeded, Content content)
{
    if (m_suspensions.empty())
        return;
    std::size_t const first = m_suspensions.back();
    m_suspensions.pop_back();
    m_suspendedLists.pop_back();
    bool const added = m_states.size() > first;
    if (!added && !succeeded)
        return;
    if (added)
    {
        if (!content)
            content = m_states.back().content;
        m_states.resize(first);
        m_current = std::min(m_current, m_snapshots.size() + first);
    }
    Add(name, std::move(content));
}

} // namespace Host
