#pragma once

#include "Host/Engine/CValue.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace Host
{

// An action descriptor: values under four-character keys, in the order the keys were first put.
// Small descriptors are searched in order; from kIndexedCount keys on, an index of the keys makes
// look-up and insertion constant, so decoding a descriptor of many keys stays linear.
class CDescriptor
{
public:
    // Replaces the value of a key that is there, keeping its place.
    void Put(PIFourCC key, CValue value);
    bool Has(PIFourCC key) const;
    CValue const* Find(PIFourCC key) const;
    bool Erase(PIFourCC key);
    void Clear()
    {
        m_entries.clear();
        m_index.clear();
    }

    std::size_t Count() const { return m_entries.size(); }
    PIFourCC KeyAt(std::size_t index) const { return m_entries[index].first; }
    CValue const& ValueAt(std::size_t index) const { return m_entries[index].second; }

    bool operator==(CDescriptor const& other) const;

    // {'key': value, ...} in key order.
    std::string ToText() const;

    static constexpr std::size_t kIndexedCount = 16;

private:
    // The place of the key in m_entries; Count() when it is not there.
    std::size_t PlaceOf(PIFourCC key) const;
    void Reindex();

    std::vector<std::pair<PIFourCC, CValue>> m_entries;
    // Empty while the descriptor has fewer than kIndexedCount keys.
    std::unordered_map<PIFourCC, std::size_t> m_index;
};

} // namespace Host
