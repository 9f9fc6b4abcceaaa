#pragma once

#include "Host/Engine/CDescriptor.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace Host
{

// The flattened form of a descriptor (what a recorded event or a registry file holds): a tag, then
// each key with its type and value, little-endian. Reading checks every length against the data.
class CDescriptorCodec
{
public:
    static std::vector<char> Flatten(CDescriptor const& descriptor);
    // Nothing when the data is not a whole flattened descriptor.
    static std::optional<CDescriptor> Unflatten(char const* data, std::size_t size);
};

} // namespace Host
