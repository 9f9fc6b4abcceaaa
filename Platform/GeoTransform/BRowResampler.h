#pragma once

#include "Platform/GeoTransform/EResamplingType.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace GeoTransform
{

// The loaded source block: plane pointers at the block's top-left sample, rows strideSamples apart.
struct BSourceBlock
{
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
    std::ptrdiff_t strideSamples = 0;
    int imageWidth = 0;
    int imageHeight = 0;
};

// Resamples one destination row: Prepare computes the taps and weights of every pixel once from
// its source position (pixel centres at +0.5, taps clamped to the source's edges), then Apply runs
// one tight loop per plane. Weights are fixed-point for integer samples, rounded to the nearest
// value; bicubic is Keys' kernel with a = -0.5.
class BRowResampler
{
public:
    // A pixel whose source position is unknown or outside the source image is background.
    void Prepare(EResamplingType type, double const* sourceX, double const* sourceY, int count,
                 BSourceBlock const& block);
    // Positions (0 to count - 1) of the background pixels of the prepared row.
    std::vector<int> const& GetBackground() const { return m_background; }
    // Writes out[position] for every pixel that is not background.
    void Apply(std::uint8_t const* plane, std::uint8_t* out, double maximum) const;
    void Apply(std::uint16_t const* plane, std::uint16_t* out, double maximum) const;
    void Apply(float const* plane, float* out, double maximum) const;

    std::size_t GetMemoryBytes() const;

private:
    template <class T, class Accumulator, int Shift> void ApplyInteger(T const* plane, T* out, double maximum) const;
    void AddNearest(int position, double x, double y, BSourceBlock const& block);
    void AddBilinear(int position, double x, double y, BSourceBlock const& block);
    void AddBicubic(int position, double x, double y, BSourceBlock const& block);

    EResamplingType m_type = kNearestNeighbour;
    std::vector<int> m_background;
    std::vector<int> m_positions;
    // Nearest: the sample. Bilinear: the top-left tap, with the steps to the right and lower taps.
    std::vector<std::ptrdiff_t> m_offset;
    std::vector<std::int32_t> m_stepX;
    std::vector<std::ptrdiff_t> m_stepY;
    // Bicubic: four column offsets and four row offsets per pixel.
    std::vector<std::ptrdiff_t> m_columns;
    std::vector<std::ptrdiff_t> m_rows;
    std::vector<std::int32_t> m_weightX;
    std::vector<std::int32_t> m_weightY;
    std::vector<double> m_floatWeightX;
    std::vector<double> m_floatWeightY;
};

} // namespace GeoTransform
