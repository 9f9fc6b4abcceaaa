#pragma once

#include "Host/Engine/CDescriptor.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Host
{

// Descriptors the editor keeps under string keys for the plug-ins.
class CDescriptorRegistry
{
public:
    void Register(std::string const& key, CDescriptor descriptor, bool persistent);
    bool Erase(std::string const& key);
    std::optional<CDescriptor> Get(std::string const& key) const;
    bool IsPersistent(std::string const& key) const;
    std::size_t Count() const { return m_entries.size(); }
    // The persistent entries in key order: what the settings file keeps.
    std::vector<std::pair<std::string, CDescriptor>> PersistentEntries() const;

private:
    struct Entry
    {
        CDescriptor descriptor;
        bool persistent;
    };

    std::map<std::string, Entry> m_entries;
};

} // namespace Host
