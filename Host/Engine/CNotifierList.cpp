/*
 * Keeps registrations in one vector, so the order of Add calls is the order in which they are
 * handed out. Matching returns copies, which lets a caller walk them while a notifier adds or
 * removes entries; asking IsRegistered with the copy's id before each call tells whether that
 * entry still stands.
 */
#include "Host/Engine/CNotifierList.h"

#include "Platform/Photoshop/PICodes.h"

#include <algorithm>

namespace Host
{

void CNotifierList::Add(SPPlugin* plugin, PIFourCC event, PINotifierProc notifier, void* data, int depth)
{
    // Ids count up from 1 and are not given out again, so a copy of a removed entry can't be
    // mistaken for a later registration.
    m_entries.push_back(Entry{m_nextId++, plugin, event, notifier, data, depth});
}

std::size_t CNotifierList::Remove(SPPlugin* plugin, PIFourCC event)
{
    std::size_t const before = m_entries.size();
    std::erase_if(m_entries, [&](Entry const& e) { return e.plugin == plugin && e.event == event; });
    return before - m_entries.size();
}

std::vector<CNotifierList::Entry> CNotifierList::Matching(PIFourCC event, bool withAll) const
{
    std::vector<Entry> matching;
    for (Entry const& e : m_entries)
        if (e.event == event || (withAll && e.event == kPIEventAll))
            matching.push_back(e);
    return matching;
}

bool CNotifierList::IsRegistered(uint64_t id) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [id](Entry const& e) { return e.id == id; });
}

std::size_t CNotifierList::Count(PIFourCC event) const
{
    return static_cast<std::size_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [event](Entry const& e) { return e.event == event; }));
}

} // namespace Host
