#include "Host/Engine/CDescriptor.h"

#include <algorithm>

namespace Host
{

void CDescriptor::Put(PIFourCC key, CValue value)
{
    for (auto& entry : m_entries)
    {
        if (entry.first == key)
        {
            entry.second = std::move(value);
            return;
        }
    }
    m_entries.emplace_back(key, std::move(value));
}

bool CDescriptor::Has(PIFourCC key) const
{
    return Find(key) != nullptr;
}

CValue const* CDescriptor::Find(PIFourCC key) const
{
    for (auto const& entry : m_entries)
        if (entry.first == key)
            return &entry.second;
    return nullptr;
}

bool CDescriptor::Erase(PIFourCC key)
{
    auto const it = std::find_if(m_entries.begin(), m_entries.end(), [key](auto const& e) { return e.first == key; });
    if (it == m_entries.end())
        return false;
    m_entries.erase(it);
    return true;
}

bool CDescriptor::operator==(CDescriptor const& other) const
{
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
