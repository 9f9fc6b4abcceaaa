#include "Platform/GeoTransform/BRowResampler.h"

#include <algorithm>
#include <cmath>

namespace GeoTransform
{
namespace
{
// Bilinear weights have 11 fraction bits (products 22), bicubic weights 10 (products 20), so that
// 8-bit sums stay inside 32 bits.
constexpr int kBilinearBits = 11;
constexpr std::int32_t kBilinearOne = 1 << kBilinearBits;
constexpr int kBicubicBits = 10;
constexpr std::int32_t kBicubicOne = 1 << kBicubicBits;

int Clamp(int value, int low, int high)
{
    return value < low ? low : (value > high ? high : value);
}

double Keys(double t)
{
    constexpr double a = -0.5;
    t = std::fabs(t);
    if (t <= 1.0)
        return ((a + 2.0) * t - (a + 3.0)) * t * t + 1.0;
    if (t < 2.0)
        return ((a * t - 5.0 * a) * t + 8.0 * a) * t - 4.0 * a;
    return 0.0;
}

// Fixed-point weights that sum to exactly one, so that a constant image stays constant.
void FixedWeights(double const weights[4], std::int32_t fixed[4])
{
    std::int32_t sum = 0;
    int largest = 0;
    for (int i = 0; i < 4; ++i)
    {
        fixed[i] = static_cast<std::int32_t>(std::lround(weights[i] * kBicubicOne));
        sum += fixed[i];
        if (std::fabs(weights[i]) > std::fabs(weights[largest]))
            largest = i;
    }
    fixed[largest] += kBicubicOne - sum;
}

template <class T> T RoundToSample(std::int64_t value, int shift, double maximum)
{
    std::int64_t const half = std::int64_t(1) << (shift - 1);
    std::int64_t rounded = (value + half) >> shift;
    std::int64_t const top = static_cast<std::int64_t>(maximum);
    if (rounded < 0)
        rounded = 0;
    else if (rounded > top)
        rounded = top;
    return static_cast<T>(rounded);
}
} // namespace

void BRowResampler::AddNearest(int position, double x, double y, BSourceBlock const& block)
{
    int const column = Clamp(static_cast<int>(std::floor(x)), block.left, block.right) - block.left;
    int const row = Clamp(static_cast<int>(std::floor(y)), block.top, block.bottom) - block.top;
    m_positions.push_back(position);
    m_offset.push_back(row * block.strideSamples + column);
}

void BRowResampler::AddBilinear(int position, double x, double y, BSourceBlock const& block)
{
    double const fx = x - 0.5, fy = y - 0.5;
    double const floorX = std::floor(fx), floorY = std::floor(fy);
    int const x0 = static_cast<int>(floorX), y0 = static_cast<int>(floorY);
    int const c0 = Clamp(x0, block.left, block.right), c1 = Clamp(x0 + 1, block.left, block.right);
    int const r0 = Clamp(y0, block.top, block.bottom), r1 = Clamp(y0 + 1, block.top, block.bottom);
    double const wx = fx - floorX, wy = fy - floorY;
    m_positions.push_back(position);
    m_offset.push_back((r0 - block.top) * block.strideSamples + (c0 - block.left));
    m_stepX.push_back(c1 - c0);
    m_stepY.push_back((r1 - r0) * block.strideSamples);
    m_weightX.push_back(static_cast<std::int32_t>(std::lround(wx * kBilinearOne)));
    m_weightY.push_back(static_cast<std::int32_t>(std::lround(wy * kBilinearOne)));
    m_floatWeightX.push_back(wx);
    m_floatWeightY.push_back(wy);
}

void BRowResampler::AddBicubic(int position, double x, double y, BSourceBlock const& block)
{
    double const fx = x - 0.5, fy = y - 0.5;
    double const floorX = std::floor(fx), floorY = std::floor(fy);
    int const x0 = static_cast<int>(floorX), y0 = static_cast<int>(floorY);
    double const tx = fx - floorX, ty = fy - floorY;
    double weightsX[4], weightsY[4];
    for (int i = 0; i < 4; ++i)
    {
        weightsX[i] = Keys(tx - (i - 1));
        weightsY[i] = Keys(ty - (i - 1));
        m_columns.push_back(Clamp(x0 - 1 + i, block.left, block.right) - block.left);
        m_rows.push_back((Clamp(y0 - 1 + i, block.top, block.bottom) - block.top) * block.strideSamples);
        m_floatWeightX.push_back(weightsX[i]);
        m_floatWeightY.push_back(weightsY[i]);
    }
    std::int32_t fixedX[4], fixedY[4];
    FixedWeights(weightsX, fixedX);
    FixedWeights(weightsY, fixedY);
    m_weightX.insert(m_weightX.end(), fixedX, fixedX + 4);
    m_weightY.insert(m_weightY.end(), fixedY, fixedY + 4);
    m_positions.push_back(position);
}

void BRowResampler::Prepare(EResamplingType type, double const* sourceX, double const* sourceY, int count,
                            BSourceBlock const& block)
{
    m_type = type;
    m_background.clear();
    m_positions.clear();
    m_offset.clear();
    m_stepX.clear();
    m_stepY.clear();
    m_columns.clear();
    m_rows.clear();
    m_weightX.clear();
    m_weightY.clear();
    m_floatWeightX.clear();
    m_floatWeightY.clear();
    bool const hasBlock = block.right >= block.left && block.bottom >= block.top;
    for (int position = 0; position < count; ++position)
    {
        double const x = sourceX[position], y = sourceY[position];
        // NaN fails both comparisons and so lands here too.
        if (!hasBlock || !(x >= 0.0 && x < block.imageWidth && y >= 0.0 && y < block.imageHeight))
        {
            m_background.push_back(position);
            continue;
        }
        switch (type)
        {
        case kBilinear:
            AddBilinear(position, x, y, block);
            break;
        case kBicubic:
            AddBicubic(position, x, y, block);
            break;
        default:
            AddNearest(position, x, y, block);
            break;
        }
    }
}

template <class T, class Accumulator, int Shift>
void BRowResampler::ApplyInteger(T const* plane, T* out, double maximum) const
{
    std::size_t const count = m_positions.size();
    int const* const positions = m_positions.data();
    if (m_type == kNearestNeighbour)
    {
        std::ptrdiff_t const* const offsets = m_offset.data();
        for (std::size_t k = 0; k < count; ++k)
            out[positions[k]] = plane[offsets[k]];
        return;
    }
    if (m_type == kBilinear)
    {
        for (std::size_t k = 0; k < count; ++k)
        {
            T const* const tap = plane + m_offset[k];
            std::ptrdiff_t const stepX = m_stepX[k], stepY = m_stepY[k];
            Accumulator const wx = m_weightX[k], wy = m_weightY[k];
            Accumulator const upper = tap[0] * (kBilinearOne - wx) + tap[stepX] * wx;
            Accumulator const lower = tap[stepY] * (kBilinearOne - wx) + tap[stepY + stepX] * wx;
            Accumulator const value = upper * (kBilinearOne - wy) + lower * wy;
            out[positions[k]] = RoundToSample<T>(value, 2 * kBilinearBits, maximum);
        }
        return;
    }
    for (std::size_t k = 0; k < count; ++k)
    {
        std::ptrdiff_t const* const columns = &m_columns[4 * k];
        std::ptrdiff_t const* const rows = &m_rows[4 * k];
        std::int32_t const* const wx = &m_weightX[4 * k];
        std::int32_t const* const wy = &m_weightY[4 * k];
        Accumulator value = 0;
        for (int j = 0; j < 4; ++j)
        {
            T const* const line = plane + rows[j];
            Accumulator const sum = line[columns[0]] * Accumulator(wx[0]) + line[columns[1]] * Accumulator(wx[1]) +
                                    line[columns[2]] * Accumulator(wx[2]) + line[columns[3]] * Accumulator(wx[3]);
            value += sum * wy[j];
        }
        out[positions[k]] = RoundToSample<T>(value, Shift, maximum);
    }
}

void BRowResampler::Apply(std::uint8_t const* plane, std::uint8_t* out, double maximum) const
{
    ApplyInteger<std::uint8_t, std::int32_t, 2 * kBicubicBits>(plane, out, maximum);
}

void BRowResampler::Apply(std::uint16_t const* plane, std::uint16_t* out, double maximum) const
{
    ApplyInteger<std::uint16_t, std::int64_t, 2 * kBicubicBits>(plane, out, maximum);
}

void BRowResampler::Apply(float const* plane, float* out, double) const
{
    std::size_t const count = m_positions.size();
    int const* const positions = m_positions.data();
    if (m_type == kNearestNeighbour)
    {
        for (std::size_t k = 0; k < count; ++k)
            out[positions[k]] = plane[m_offset[k]];
        return;
    }
    if (m_type == kBilinear)
    {
        for (std::size_t k = 0; k < count; ++k)
        {
            float const* const tap = plane + m_offset[k];
            std::ptrdiff_t const stepX = m_stepX[k], stepY = m_stepY[k];
            double const wx = m_floatWeightX[k], wy = m_floatWeightY[k];
            double const upper = tap[0] * (1.0 - wx) + tap[stepX] * wx;
            double const lower = tap[stepY] * (1.0 - wx) + tap[stepY + stepX] * wx;
            out[positions[k]] = static_cast<float>(upper * (1.0 - wy) + lower * wy);
        }
        return;
    }
    for (std::size_t k = 0; k < count; ++k)
    {
        std::ptrdiff_t const* const columns = &m_columns[4 * k];
        std::ptrdiff_t const* const rows = &m_rows[4 * k];
        double const* const wx = &m_floatWeightX[4 * k];
        double const* const wy = &m_floatWeightY[4 * k];
        double value = 0.0;
        for (int j = 0; j < 4; ++j)
        {
            float const* const line = plane + rows[j];
            value += (line[columns[0]] * wx[0] + line[columns[1]] * wx[1] + line[columns[2]] * wx[2] +
                      line[columns[3]] * wx[3]) *
                     wy[j];
        }
        out[positions[k]] = static_cast<float>(value);
    }
}

std::size_t BRowResampler::GetMemoryBytes() const
{
    return (m_background.capacity() + m_positions.capacity()) * sizeof(int) +
           (m_offset.capacity() + m_stepY.capacity() + m_columns.capacity() + m_rows.capacity()) *
               sizeof(std::ptrdiff_t) +
           (m_stepX.capacity() + m_weightX.capacity() + m_weightY.capacity()) * sizeof(std::int32_t) +
           (m_floatWeightX.capacity() + m_floatWeightY.capacity()) * sizeof(double);
}

} // namespace GeoTransform
