#include "Host/Pixels/CChannelPixels.h"

#include "Host/Pixels/CPreviewSample.h"
#include "Platform/Photoshop/PIResults.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Host
{

namespace
{

int32_t Width(VRect const& rect)
{
    return rect.right - rect.left;
}

int32_t Height(VRect const& rect)
{
    return rect.bottom - rect.top;
}

bool IsEmpty(VRect const& rect)
{
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

int64_t BitOf(PixelMemoryDesc const& memory, int32_t row, int32_t column)
{
    return memory.bitOffset + static_cast<int64_t>(row) * memory.rowBits + static_cast<int64_t>(column) * memory.colBits;
}

// Whole rows can be copied at once: samples packed one after the other, rows on byte boundaries.
bool IsPackedByRows(PixelMemoryDesc const& memory)
{
    return memory.depth >= 8 && memory.colBits == memory.depth && memory.bitOffset % 8 == 0 && memory.rowBits % 8 == 0;
}

uint8_t* MemoryByte(PixelMemoryDesc const& memory, int64_t bit)
{
    return static_cast<uint8_t*>(memory.data) + bit / 8;
}

void PutSample(PixelMemoryDesc const& memory, int64_t bit, uint8_t const* sample, std::size_t bytes)
{
    if (memory.depth == 1)
    {
        uint8_t* byte = MemoryByte(memory, bit);
        uint8_t const mask = static_cast<uint8_t>(0x80u >> (bit % 8));
        *byte = *sample != 0 ? static_cast<uint8_t>(*byte | mask) : static_cast<uint8_t>(*byte & ~mask);
    }
    else
        std::memcpy(MemoryByte(memory, bit), sample, bytes);
}

void TakeSample(PixelMemoryDesc const& memory, int64_t bit, uint8_t* sample, std::size_t bytes)
{
    if (memory.depth == 1)
        *sample = (*MemoryByte(memory, bit) & (0x80u >> (bit % 8))) != 0 ? 1 : 0;
    else
        std::memcpy(sample, MemoryByte(memory, bit), bytes);
}

// The source position of destination position d along one axis (nearest neighbour).
int32_t NearestSource(int32_t d, int32_t destinationStart, int32_t destinationLength, int32_t sourceStart,
                      int32_t sourceLength, int32_t planeLength)
{
    int64_t const offset = (2 * static_cast<int64_t>(d - destinationStart) + 1) * sourceLength / (2 * static_cast<int64_t>(destinationLength));
    int64_t const source = std::clamp<int64_t>(sourceStart + offset, sourceStart, sourceStart + sourceLength - 1);
    return static_cast<int32_t>(std::clamp<int64_t>(source, 0, planeLength - 1));
}

// One row of samples of `Bytes` bytes each, taken from the source columns in order.
template <std::size_t Bytes> void CopyColumns(uint8_t const* source, std::vector<int32_t> const& columns, uint8_t* target)
{
    for (int32_t const column : columns)
    {
        std::memcpy(target, source + static_cast<std::size_t>(column) * Bytes, Bytes);
        target += Bytes;
    }
}

// An 8-bit buffer, bytes packed or spaced, reading a 16-bit or 32-bit plane: the preview of a deep
// document, whose samples are converted one by one.
bool IsPreviewRead(CChannelPlane const& plane, PixelMemoryDesc const& memory)
{
    return memory.data != nullptr && memory.depth == 8 && (plane.depth == 16 || plane.depth == 32) &&
           memory.rowBits >= 0 && memory.colBits >= 8 && memory.bitOffset >= 0 && memory.rowBits % 8 == 0 &&
           memory.colBits % 8 == 0 && memory.bitOffset % 8 == 0;
}

void PutPreviewSample(PixelMemoryDesc const& memory, int64_t bit, uint8_t const* sample, int32_t depth)
{
    *MemoryByte(memory, bit) = CPreviewSample::FromDepth(sample, depth);
}

} // namespace

bool CChannelPixels::IsInside(CChannelPlane const& plane, VRect const& rect)
{
    return !IsEmpty(rect) && rect.left >= 0 && rect.top >= 0 && rect.right <= plane.width && rect.bottom <= plane.height;
}

bool CChannelPixels::FitsPlane(CChannelPlane const& plane, PixelMemoryDesc const& memory)
{
    if (memory.data == nullptr || memory.depth != plane.depth || memory.rowBits < 0 || memory.colBits < memory.depth ||
        memory.bitOffset < 0)
        return false;
    if (memory.depth >= 8 && (memory.rowBits % 8 != 0 || memory.colBits % 8 != 0 || memory.bitOffset % 8 != 0))
        return false;
    return true;
}

VRect CChannelPixels::ToPlane(CChannelPlane const& plane, VRect rect)
{
    int64_t const left = static_cast<int64_t>(rect.left) - plane.left;
    int64_t const right = static_cast<int64_t>(rect.right) - plane.left;
    int64_t const top = static_cast<int64_t>(rect.top) - plane.top;
    int64_t const bottom = static_cast<int64_t>(rect.bottom) - plane.top;
    auto const fits = [](int64_t value) { return value >= INT32_MIN && value <= INT32_MAX; };
    // A rectangle that cannot be expressed is empty, so it is refused.
    if (!fits(left) || !fits(right) || !fits(top) || !fits(bottom))
        return VRect{};
    return VRect{static_cast<int32_t>(top), static_cast<int32_t>(left), static_cast<int32_t>(bottom), static_cast<int32_t>(right)};
}

PIResult CChannelPixels::Read(CChannelPlane const& plane, VRect const& documentRect, PixelMemoryDesc const& memory)
{
    VRect const rect = ToPlane(plane, documentRect);
    bool const preview = IsPreviewRead(plane, memory);
    if (!plane.IsValid() || !IsInside(plane, rect) || (!preview && !FitsPlane(plane, memory)))
        return kSPBadParameterError;
    std::size_t const bytes = CChannelPlane::BytesPerSample(plane.depth);
    int32_t const width = Width(rect);
    for (int32_t row = 0; row < Height(rect); ++row)
    {
        uint8_t const* source = plane.Row(rect.top + row) + static_cast<std::size_t>(rect.left) * bytes;
        if (preview)
        {
            for (int32_t column = 0; column < width; ++column)
                PutPreviewSample(memory, BitOf(memory, row, column), source + static_cast<std::size_t>(column) * bytes,
                                 plane.depth);
            continue;
        }
        if (IsPackedByRows(memory))
        {
            std::memcpy(MemoryByte(memory, BitOf(memory, row, 0)), source, static_cast<std::size_t>(width) * bytes);
            continue;
        }
        for (int32_t column = 0; column < width; ++column)
            PutSample(memory, BitOf(memory, row, column), source + static_cast<std::size_t>(column) * bytes, bytes);
    }
    return kPINoError;
}

PIResult CChannelPixels::ReadScaled(CChannelPlane const& plane, VRect const& rect, PSScaling const& scaling,
                                    PixelMemoryDesc const& memory)
{
    // The source lies in the plane; the destination is the plug-in's own space.
    VRect const from = ToPlane(plane, scaling.sourceRect);
    VRect const& to = scaling.destinationRect;
    bool const preview = IsPreviewRead(plane, memory);
    if (!plane.IsValid() || !IsInside(plane, from) || IsEmpty(to) || IsEmpty(rect) ||
        (!preview && !FitsPlane(plane, memory)))
        return kSPBadParameterError;
    if (rect.left < to.left || rect.top < to.top || rect.right > to.right || rect.bottom > to.bottom)
        return kSPBadParameterError;
    if (Width(from) == Width(to) && Height(from) == Height(to))
    {
        VRect const same{scaling.sourceRect.top + rect.top - to.top, scaling.sourceRect.left + rect.left - to.left,
                         scaling.sourceRect.top + rect.bottom - to.top, scaling.sourceRect.left + rect.right - to.left};
        return Read(plane, same, memory);
    }

    std::size_t const bytes = CChannelPlane::BytesPerSample(plane.depth);
    std::vector<int32_t> columns(static_cast<std::size_t>(Width(rect)));
    for (int32_t column = 0; column < Width(rect); ++column)
        columns[static_cast<std::size_t>(column)] =
            NearestSource(rect.left + column, to.left, Width(to), from.left, Width(from), plane.width);
    for (int32_t row = 0; row < Height(rect); ++row)
    {
        uint8_t const* source = plane.Row(NearestSource(rect.top + row, to.top, Height(to), from.top, Height(from), plane.height));
        if (preview)
        {
            for (int32_t column = 0; column < Width(rect); ++column)
                PutPreviewSample(memory, BitOf(memory, row, column),
                                 source + static_cast<std::size_t>(columns[static_cast<std::size_t>(column)]) * bytes,
                                 plane.depth);
            continue;
        }
        if (IsPackedByRows(memory))
        {
            uint8_t* const target = MemoryByte(memory, BitOf(memory, row, 0));
            switch (bytes)
            {
            case 1:
                CopyColumns<1>(source, columns, target);
                break;
            case 2:
                CopyColumns<2>(source, columns, target);
                break;
            default:
                CopyColumns<4>(source, columns, target);
                break;
            }
            continue;
        }
        for (int32_t column = 0; column < Width(rect); ++column)
            PutSample(memory, BitOf(memory, row, column),
                      source + static_cast<std::size_t>(columns[static_cast<std::size_t>(column)]) * bytes, bytes);
    }
    return kPINoError;
}

PIResult CChannelPixels::Write(CChannelPlane const& plane, VRect const& documentRect, PixelMemoryDesc const& memory)
{
    VRect const rect = ToPlane(plane, documentRect);
    if (!plane.IsValid() || !IsInside(plane, rect) || !FitsPlane(plane, memory))
        return kSPBadParameterError;
    std::size_t const bytes = CChannelPlane::BytesPerSample(plane.depth);
    int32_t const width = Width(rect);
    for (int32_t row = 0; row < Height(rect); ++row)
    {
        uint8_t* target = plane.Row(rect.top + row) + static_cast<std::size_t>(rect.left) * bytes;
        if (IsPackedByRows(memory))
        {
            std::memcpy(target, MemoryByte(memory, BitOf(memory, row, 0)), static_cast<std::size_t>(width) * bytes);
            continue;
        }
        for (int32_t column = 0; column < width; ++column)
            TakeSample(memory, BitOf(memory, row, column), target + static_cast<std::size_t>(column) * bytes, bytes);
    }
    return kPINoError;
}

} // namespace Host
