#pragma once

#include "Platform/Photoshop/PIActionControl.h"

#include <cstdint>
#include <vector>

namespace Host
{

// Notifiers registered through the action control suite, in registration order.
class CNotifierList
{
public:
    struct Entry
    {
        uint64_t id;
        SPPlugin* plugin;
        PIFourCC event;
        PINotifierProc notifier;
        void* data;
        // The play depth the notifier was registered at: it hears only the plays of that depth, so
        // a plug-in is not told of the plays it makes itself while it is played.
        int depth;
    };

    void Add(SPPlugin* plugin, PIFourCC event, PINotifierProc notifier, void* data, int depth = 0);
    // Removes every entry of the plug-in for the event; answers how many went.
    std::size_t Remove(SPPlugin* plugin, PIFourCC event);
    // Entries for the event or (unless withAll is false) for 'All ', in registration order.
    std::vector<Entry> Matching(PIFourCC event, bool withAll = true) const;
    // False once the entry was removed (a notifier may remove others while they are being called).
    bool IsRegistered(uint64_t id) const;
    std::size_t Count(PIFourCC event) const;
    std::vector<Entry> const& Entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
    uint64_t m_nextId = 1;
};

} // namespace Host
