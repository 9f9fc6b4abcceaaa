#pragma once

#include "Platform/RezIvur/BIntRect.h"

#include <cstddef>
#include <vector>

namespace GeoTransform
{

// Pointers at a block's top-left sample in each of the caller's planes (rows rowStride bytes apart).
inline std::vector<unsigned char*> PlanesAtBlock(std::vector<unsigned char*> const& planes,
                                                 RezIvur::BIntRect const& block, std::size_t rowStride,
                                                 std::size_t bytesPerSample)
{
    std::size_t const offset =
        static_cast<std::size_t>(block.top) * rowStride + static_cast<std::size_t>(block.left) * bytesPerSample;
    std::vector<unsigned char*> pointers;
    for (unsigned char* plane : planes)
        pointers.push_back(plane + offset);
    return pointers;
}

} // namespace GeoTransform
