#pragma once

#include "Host/Engine/CValue.h"

#include <vector>

namespace Host
{

// An action list: typed values in order.
class CList
{
public:
    void Append(CValue value) { m_values.push_back(std::move(value)); }
    std::size_t Count() const { return m_values.size(); }
    CValue const& At(std::size_t index) const { return m_values[index]; }

    bool operator==(CList const& other) const { return m_values == other.m_values; }

    // (value, value, ...)
    std::string ToText() const;

private:
    std::vector<CValue> m_values;
};

} // namespace Host
