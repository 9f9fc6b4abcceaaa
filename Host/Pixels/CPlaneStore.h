#pragma once

#include "Host/Pixels/IChannelPlaneProvider.h"

#include <cstdint>
#include <vector>

namespace Host
{

// Planes of one size and depth held in memory: the simplest provider of channel ports, for tests,
// benchmarks and channels without a document behind them.
class CPlaneStore : public IChannelPlaneProvider
{
public:
    // Planes of the size and depth with every sample 0. Each row is padded by `rowPadding` bytes,
    // so readers cannot take row bytes for width x sample size.
    CPlaneStore(int32_t width, int32_t height, int32_t planes, int32_t depth, std::size_t rowPadding = 0);

    int32_t PlaneCount() const override { return static_cast<int32_t>(m_planes.size()); }
    CChannelPlane ReadablePlane(int32_t index) override;
    CChannelPlane WritablePlane(int32_t index) override { return ReadablePlane(index); }

    // Where the first sample lies in document pixels (0, 0 unless set).
    void SetOrigin(int32_t left, int32_t top)
    {
        m_left = left;
        m_top = top;
    }

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    int32_t Depth() const { return m_depth; }

    // A sample as stored: the byte, the 16-bit value, or for depth 32 the float's bits.
    uint32_t Sample(int32_t plane, int32_t x, int32_t y) const;
    void SetSample(int32_t plane, int32_t x, int32_t y, uint32_t value);
    // Every sample of the plane from a function of its position.
    template <class Function> void Fill(int32_t plane, Function valueAt)
    {
        for (int32_t y = 0; y < m_height; ++y)
            for (int32_t x = 0; x < m_width; ++x)
                SetSample(plane, x, y, valueAt(x, y));
    }

private:
    uint8_t* At(int32_t plane, int32_t x, int32_t y);
    uint8_t const* At(int32_t plane, int32_t x, int32_t y) const;

    int32_t m_width;
    int32_t m_height;
    int32_t m_depth;
    std::size_t m_rowBytes;
    int32_t m_left = 0;
    int32_t m_top = 0;
    std::vector<std::vector<uint8_t>> m_planes;
};

} // namespace Host
