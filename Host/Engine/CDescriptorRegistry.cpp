/*
 * Keeps each descriptor together with its persistence flag in one ordered map. Register fills it,
 * Get answers copies, and PersistentEntries picks out what is to be stored.
 */
#include "Host/Engine/CDescriptorRegistry.h"

namespace Host
{

void CDescriptorRegistry::Register(std::string const& key, CDescriptor descriptor, bool persistent)
{
    // Registering a key again replaces both the descriptor and the flag, so a persistent entry can
    // turn into a session-only one.
    m_entries[key] = Entry{std::move(descriptor), persistent};
}

bool CDescriptorRegistry::Erase(std::string const& key)
{
    return m_entries.erase(key) > 0;
}

std::optional<CDescriptor> CDescriptorRegistry::Get(std::string const& key) const
{
    auto const found = m_entries.find(key);
    if (found == m_entries.end())
        return std::nullopt;
    // The answer is a copy, so it outlives a later Erase or Register of the key.
    return found->second.descriptor;
}

bool CDescriptorRegistry::IsPersistent(std::string const& key) const
{
    auto const found = m_entries.find(key);
    return found != m_entries.end() && found->second.persistent;
}

std::vector<std::pair<std::string, CDescriptor>> CDescriptorRegistry::PersistentEntries() const
{
    std::vector<std::pair<std::string, CDescriptor>> entries;
    for (auto const& [key, entry] : m_entries)
        if (entry.persistent)
            entries.emplace_back(key, entry.descriptor);
    return entries;
}

} // namespace Host
