#pragma once

#include <cstdint>

namespace ORV::Core::Events
{

// A four-character code as the editor writes it: the first character in the most significant byte.
constexpr uint32_t FourCharCode(char const (&code)[5])
{
    return (static_cast<uint32_t>(static_cast<unsigned char>(code[0])) << 24) | (static_cast<uint32_t>(static_cast<unsigned char>(code[1])) << 16)
         | (static_cast<uint32_t>(static_cast<unsigned char>(code[2])) << 8) | static_cast<uint32_t>(static_cast<unsigned char>(code[3]));
}

} // namespace ORV::Core::Events
