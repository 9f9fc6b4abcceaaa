/*
 * Keeps the pairs in a vector in the order they were put, with a hash index from key to place once
 * there are enough of them. Put, Has, Find and Erase all go through PlaceOf, which takes a
 * non-empty index to be complete. Code that adds, removes or moves entries must therefore update
 * both containers.
 */
#include "Host/Engine/CDescriptor.h"

#include <cstddef>

namespace Host
{

std::size_t CDescriptor::PlaceOf(PIFourCC key) const
{
    if (!m_index.empty())
    {
        auto const found = m_index.find(key);
        return found == m_index.end() ? m_entries.size() : found->second;
    }
    std::size_t place = 0;
    while (place < m_entries.size() && m_entries[place].first != key)
        ++place;
    return place;
}

void CDescriptor::Reindex()
{
    m_index.clear();
    if (m_entries.size() < kIndexedCount)
        return;
    m_index.reserve(m_entries.size());
    for (std::size_t place = 0; place < m_entries.size(); ++place)
        m_index.emplace(m_entries[place].first, place);
}

void CDescriptor::Put(PIFourCC key, CValue value)
{
    std::size_t const place = PlaceOf(key);
    if (place < m_entries.size())
    {
        m_entries[place].second = std::move(value);
        return;
    }
    m_entries.emplace_back(key, std::move(value));
    // Up to 15 entries are searched in order; the sixteenth builds the index over all 16, and
    // later ones are added singly.
    if (!m_index.empty())
        m_index.emplace(key, place);
    else if (m_entries.size() >= kIndexedCount)
        Reindex();
}

bool CDescriptor::Has(PIFourCC key) const
{
    return Find(key) != nullptr;
}

CValue const* CDescriptor::Find(PIFourCC key) const
{
    std::size_t const place = PlaceOf(key);
    return place < m_entries.size() ? &m_entries[place].second : nullptr;
}

bool CDescriptor::Erase(PIFourCC key)
{
    std::size_t const place = PlaceOf(key);
    if (place == m_entries.size())
        return false;
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(place));
    if (m_entries.size() < kIndexedCount)
    {
        // Going from 16 entries to 15 drops the index, and PlaceOf scans again.
        m_index.clear();
        return true;
    }
    // The keys after it move up one place.
    m_index.erase(key);
    // After erasing place 2, an index entry of 5 becomes 4, while 1 stays.
    for (auto& [indexed, at] : m_index)
        if (at > place)
            --at;
    return true;
}

bool CDescriptor::operator==(CDescriptor const& other) const
{
    // Order counts: the same pairs put in a different order compare unequal.
    return m_entries == other.m_entries;
}

std::string CDescriptor::ToText() const
{
    std::string text = "{";
    for (std::size_t i = 0; i < m_entries.size(); ++i)
    {
        if (i > 0)
            text += ", ";
        text += FourCCText(m_entries[i].first) + ": " + m_entries[i].second.ToText();
    }
    return text + "}";
}

} // namespace Host
