#pragma once

#include "Host/Engine/CValue.h"

#include <utility>
#include <vector>

namespace Host
{

// An action descriptor: values under four-character keys, in the order the keys were first put.
class CDescriptor
{
public:
    // Replaces the value of a key that is there, keeping its place.
    void Put(PIFourCC key, CValue value);
    bool Has(PIFourCC key) const;
    CValue const* Find(PIFourCC key) const;
    bool Erase(PIFourCC key);
    void Clear() { m_entries.clear(); }

    std::size_t Count() const { return m_entries.size(); }
    PIFourCC KeyAt(std::size_t index) const { return m_entries[index].first; }
    CValue const& ValueAt(std::size_t index) const { return m_entries[index].second; }

    bool operator==(CDescriptor const& other) const;

    // {'key': value, ...} in key order.
    std::string ToText() const;

private:
    std::vector<std::pair<PIFourCC, CValue>> m_entries;
};

} // namespace Host
