/*
 * Copies samples between one plane of the editor and memory whose layout is described in bits.
 * Read, ReadScaled and Write first move the document rectangle into plane coordinates with
 * ToPlane, then check plane, rectangle and memory, and only after that touch a sample. Packed rows
 * move as a block or in a loop fixed to the sample size; other layouts go sample by sample through
 * BitOf, PutSample and TakeSample. Nothing is kept between calls.
 */
#include "Host/Pixels/CChannelPixels.h"

#include "Host/Pixels/CRowBands.h"
#include "Platform/Photoshop/PIResults.h"

#include <algorithm>
#include <cmath>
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

// The products are made in 64 bits, since bit counts outgrow 32 bits well before byte counts do.
// With bitOffset 0, rowBits 800 and colBits 8, row 2, column 3 is bit 1600 + 24 = 1624, which
// MemoryByte turns into byte 203.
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
        // Bit 10 lies in byte 1 with 10 % 8 = 2, so the mask is 0x20. The other seven bits are
        // written back as they were, because they belong to neighbouring pixels.
        uint8_t const mask = static_cast<uint8_t>(0x80u >> (bit % 8));
        *byte = *sample != 0 ? static_cast<uint8_t>(*byte | mask) : static_cast<uint8_t>(*byte & ~mask);
    }
    else
        std::memcpy(MemoryByte(memory, bit), sample, bytes);
}

// A 1-bit sample comes out as exactly 0 or 1, the form the plane keeps, and not as the masked bit.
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
    // Uses the centre of the destination pixel, doubled to stay in whole numbers. For 10 source
    // pixels shown in 4, positions 0 to 3 give 10/8, 30/8, 50/8 and 70/8, so offsets 1, 3, 6 and
    // 8. The destination length must not be 0; ReadScaled refuses an empty destination.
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

// Runs row(r) for the rows [0, rows), on several threads for large areas when rows of the memory
// never share a byte (samples of 8 bits and more lie on byte boundaries, see FitsPlane).
template <typename RowWork> void ForEachRow(int32_t rows, int32_t width, bool bandsShareNoBytes, RowWork const& row)
{
    // One thread, row after row: here two rows may meet inside one byte, and PutSample reads and
    // rewrites the whole byte.
    if (!bandsShareNoBytes)
    {
        for (int32_t r = 0; r < rows; ++r)
            row(r);
        return;
    }
    CRowBands::Run(rows, static_cast<std::size_t>(width),
                   [&](int32_t top, int32_t bottom)
                   {
                       for (int32_t r = top; r < bottom; ++r)
                           row(r);
                   });
}

} // namespace

// The far edges are exclusive, so right may equal the width. The test for emptiness is needed as
// well: a rectangle from 50 back to 20 would pass the four comparisons.
bool CChannelPixels::IsInside(CChannelPlane const& plane, VRect const& rect)
{
    return !IsEmpty(rect) && rect.left >= 0 && rect.top >= 0 && rect.right <= plane.width && rect.bottom <= plane.height;
}

bool CChannelPixels::FitsPlane(CChannelPlane const& plane, PixelMemoryDesc const& memory)
{
    // colBits may exceed the depth, as for 8-bit samples interleaved at 24 bits, but a smaller
    // step would make neighbours overlap.
    if (memory.data == nullptr || memory.depth != plane.depth || memory.rowBits < 0 || memory.colBits < memory.depth ||
        memory.bitOffset < 0)
        return false;
    // MemoryByte drops the remainder of bit / 8, so samples of 8 bits and more must begin on whole
    // bytes: a bitOffset of 4 would be taken as 0. Samples of 1 bit may begin anywhere in a byte.
    if (memory.depth >= 8 && (memory.rowBits % 8 != 0 || memory.colBits % 8 != 0 || memory.bitOffset % 8 != 0))
        return false;
    return true;
}

bool CChannelPixels::FitsPlaneForReading(CChannelPlane const& plane, PixelMemoryDesc const& memory)
{
    if (memory.depth == 8 && (plane.depth == 16 || plane.depth == 32))
    {
        // Copies the description, not the samples, and sets depth 8 so that FitsPlane can apply
        // its usual layout checks.
        CChannelPlane eightBit = plane;
        eightBit.depth = 8;
        return FitsPlane(eightBit, memory);
    }
    return FitsPlane(plane, memory);
}

// Meant for 16-bit and 32-bit planes: any depth but 16 is read as a four-byte float.
uint8_t CChannelPixels::EightBitSample(uint8_t const* sample, int32_t depth)
{
    double value = 0.0;
    if (depth == 16)
    {
        uint16_t raw = 0;
        std::memcpy(&raw, sample, sizeof raw);
        value = raw / CChannelPlane::kEditorMaximum16;
    }
    else
    {
        float raw = 0.0f;
        std::memcpy(&raw, sample, sizeof raw);
        value = raw;
    }
    // The negated comparison also catches a NaN, which gives 0 and never reaches lround. A 16-bit
    // 16384 is 0.5, times 255 is 127.5, which rounds to 128; raw values above 32768 end at 255.
    if (!(value > 0.0))
        return 0;
    return value >= 1.0 ? 255 : static_cast<uint8_t>(std::lround(value * 255.0));
}

VRect CChannelPixels::ToPlane(CChannelPlane const& plane, VRect rect)
{
    // Subtracting in 64 bits keeps distant edges from overflowing. For a plane starting at left
    // 100, document columns 110 to 120 become plane columns 10 to 20.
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
    if (!plane.IsValid() || !IsInside(plane, rect) || !FitsPlaneForReading(plane, memory))
        return kSPBadParameterError;
    std::size_t const bytes = CChannelPlane::BytesPerSample(plane.depth);
    int32_t const width = Width(rect);
    // The check above lets the depths differ in one case only: 8-bit memory on a 16-bit or 32-bit
    // plane.
    bool const toEightBits = memory.depth != plane.depth;
    bool const packed = IsPackedByRows(memory);
    ForEachRow(Height(rect), width, memory.depth >= 8,
               [&](int32_t row)
               {
                   // ReadRow also serves planes known by description, whose data is null. Row 0 of
                   // the memory is the top row of the rectangle, not of the plane.
                   uint8_t const* source = plane.ReadRow(rect.top + row) + static_cast<std::size_t>(rect.left) * bytes;
                   if (toEightBits)
                   {
                       for (int32_t column = 0; column < width; ++column)
                       {
                           uint8_t const byte = EightBitSample(source + static_cast<std::size_t>(column) * bytes, plane.depth);
                           PutSample(memory, BitOf(memory, row, column), &byte, 1);
                       }
                       return;
                   }
                   if (packed)
                   {
                       std::memcpy(MemoryByte(memory, BitOf(memory, row, 0)), source, static_cast<std::size_t>(width) * bytes);
                       return;
                   }
                   // Bytes between the samples are stepped over, so other channels interleaved in
                   // the same memory stay as they were.
                   for (int32_t column = 0; column < width; ++column)
                       PutSample(memory, BitOf(memory, row, column), source + static_cast<std::size_t>(column) * bytes, bytes);
               });
    return kPINoError;
}

PIResult CChannelPixels::ReadScaled(CChannelPlane const& plane, VRect const& rect, PSScaling const& scaling,
                                    PixelMemoryDesc const& memory)
{
    // The source lies in the plane; the destination is the plug-in's own space.
    VRect const from = ToPlane(plane, scaling.sourceRect);
    VRect const& to = scaling.destinationRect;
    if (!plane.IsValid() || !IsInside(plane, from) || IsEmpty(to) || IsEmpty(rect) || !FitsPlaneForReading(plane, memory))
        return kSPBadParameterError;
    // Each pixel asked for must belong to the destination; past its edges NearestSource would only
    // repeat the source's border pixels.
    if (rect.left < to.left || rect.top < to.top || rect.right > to.right || rect.bottom > to.bottom)
        return kSPBadParameterError;
    if (Width(from) == Width(to) && Height(from) == Height(to))
    {
        // At equal size the scaling is a mere shift, so the rectangle is moved back into the
        // document and Read does the rest. With a source at left 100 and a destination at left 0,
        // rect.left 20 becomes 120.
        VRect const same{scaling.sourceRect.top + rect.top - to.top, scaling.sourceRect.left + rect.left - to.left,
                         scaling.sourceRect.top + rect.bottom - to.top, scaling.sourceRect.left + rect.right - to.left};
        return Read(plane, same, memory);
    }

    std::size_t const bytes = CChannelPlane::BytesPerSample(plane.depth);
    // The column mapping is the same for each row, so it is worked out once instead of dividing
    // for every pixel.
    std::vector<int32_t> columns(static_cast<std::size_t>(Width(rect)));
    for (int32_t column = 0; column < Width(rect); ++column)
        columns[static_cast<std::size_t>(column)] =
            NearestSource(rect.left + column, to.left, Width(to), from.left, Width(from), plane.width);
    for (int32_t row = 0; row < Height(rect); ++row)
    {
        uint8_t const* source = plane.ReadRow(NearestSource(rect.top + row, to.top, Height(to), from.top, Height(from), plane.height));
        if (memory.depth != plane.depth)
        {
            for (int32_t column = 0; column < Width(rect); ++column)
            {
                uint8_t const byte = EightBitSample(
                    source + static_cast<std::size_t>(columns[static_cast<std::size_t>(column)]) * bytes, plane.depth);
                PutSample(memory, BitOf(memory, row, column), &byte, 1);
            }
            continue;
        }
        if (IsPackedByRows(memory))
        {
            uint8_t* const target = MemoryByte(memory, BitOf(memory, row, 0));
            // BytesPerSample gives 1, 2 or 4, so the default is the float case.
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
    // Unlike Read, this takes no depth but the plane's own. IsWritable also refuses a plane known
    // by description alone, which has no bytes to write to.
    if (!plane.IsWritable() || !IsInside(plane, rect) || !FitsPlane(plane, memory))
        return kSPBadParameterError;
    std::size_t const bytes = CChannelPlane::BytesPerSample(plane.depth);
    int32_t const width = Width(rect);
    bool const packed = IsPackedByRows(memory);
    // Every sample of the plane has bytes of its own, so rows may be written together.
    ForEachRow(Height(rect), width, true,
               [&](int32_t row)
               {
                   uint8_t* target = plane.Row(rect.top + row) + static_cast<std::size_t>(rect.left) * bytes;
                   if (packed)
                   {
                       std::memcpy(target, MemoryByte(memory, BitOf(memory, row, 0)), static_cast<std::size_t>(width) * bytes);
                       return;
                   }
                   for (int32_t column = 0; column < width; ++column)
                       TakeSample(memory, BitOf(memory, row, column), target + static_cast<std::size_t>(column) * bytes, bytes);
               });
    return kPINoError;
}

} // namespace Host
