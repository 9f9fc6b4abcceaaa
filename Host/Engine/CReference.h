#pragma once

#include "Platform/Photoshop/PITypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Host
{

// An action reference: parts in the order they were put. The first part is the one the reference
// names (a property part comes before the part of its object); each later part contains the one before.
class CReference
{
public:
    struct Part
    {
        PIFourCC form = 0;
        PIFourCC desiredClass = 0;
        std::string name;
        uint32_t index = 0;
        uint32_t identifier = 0;
        int32_t offset = 0;
        PIFourCC enumType = 0;
        PIFourCC enumValue = 0;
        PIFourCC property = 0;

        static Part Class(PIFourCC cls);
        static Part Name(PIFourCC cls, std::string name);
        static Part Index(PIFourCC cls, uint32_t index);
        static Part Identifier(PIFourCC cls, uint32_t identifier);
        static Part Offset(PIFourCC cls, int32_t offset);
        static Part Enumerated(PIFourCC cls, PIFourCC type, PIFourCC value);
        static Part Property(PIFourCC cls, PIFourCC key);

        bool operator==(Part const& other) const;
        std::string ToText() const;
    };

    void Append(Part part) { m_parts.push_back(std::move(part)); }
    bool IsEmpty() const { return m_parts.empty(); }
    std::size_t Count() const { return m_parts.size(); }
    Part const& First() const { return m_parts.front(); }
    Part const& At(std::size_t index) const { return m_parts[index]; }
    // The parts after the first.
    CReference Container() const;

    bool operator==(CReference const& other) const { return m_parts == other.m_parts; }

    // [part, container part, ...]
    std::string ToText() const;

private:
    std::vector<Part> m_parts;
};

} // namespace Host
