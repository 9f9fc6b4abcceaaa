#pragma once

#include "Host/Pixels/CSharedPlane.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Host
{

// One plane of samples that a channel port reads and writes. Samples are kept in their own width:
// depth 1 and 8 take a byte (a 1-bit sample is 0 or 1), 16 two bytes (native order, 0..32768 as
// the editor keeps them), 32 a float (0..1). Rows follow each other every rowBytes bytes. The first sample lies at (left, top) in
// document pixels (a layer's planes may start anywhere); ports take rectangles in document pixels.
// A plane known by its description alone is read through its rows (data is then null), so that
// reading a blank or uniform plane does not make its bytes; such a plane is never written.
struct CChannelPlane
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 8;
    std::size_t rowBytes = 0;
    uint8_t* data = nullptr;
    int32_t left = 0;
    int32_t top = 0;
    std::shared_ptr<CSharedPlane::Rows const> describedRows;

    // The editor's largest 16-bit sample; files hold 16-bit samples up to 65535.
    static constexpr double kEditorMaximum16 = 32768.0;
    static constexpr double kFileMaximum16 = 65535.0;

    static bool IsSupportedDepth(int32_t depth) { return depth == 1 || depth == 8 || depth == 16 || depth == 32; }
    static std::size_t BytesPerSample(int32_t depth) { return depth == 16 ? 2 : depth == 32 ? 4 : 1; }

    bool IsValid() const
    {
        return (data != nullptr || describedRows != nullptr) && width > 0 && height > 0 && IsSupportedDepth(depth) &&
               rowBytes >= static_cast<std::size_t>(width) * BytesPerSample(depth);
    }
    bool IsWritable() const { return data != nullptr && IsValid(); }
    uint8_t* Row(int32_t y) const { return data + static_cast<std::size_t>(y) * rowBytes; }
    uint8_t const* ReadRow(int32_t y) const { return describedRows ? describedRows->Row(y) : Row(y); }
};

} // namespace Host
