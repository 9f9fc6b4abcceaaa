/*
 * Resamples one output row: for each position it reads source samples around a fractional image
 * coordinate and writes one value per plane. Resample picks the sample type from the bit depth,
 * Dispatch the kernel, ResampleRowOfAnyPlanes the plane count, and ResampleRow runs the loop. A
 * kernel works in two steps: Make turns a coordinate into offsets and weights, and Apply uses them
 * on each plane, so the planes of a block must share one layout. Positions off the image are not
 * written but listed in m_background, which the next call clears, so one object cannot serve two
 * threads at once.
 */
#include "Platform/GeoTransform/BRowResampler.h"

#include "Platform/GeoTransform/BBilinearAvx2.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace GeoTransform
{
namespace
{
// Bilinear weights have 11 fraction bits (products 22), bicubic weights 10 (products 20), so that
// 8-bit sums stay inside 32 bits.
constexpr int kBilinearBits = BRowResampler::kBilinearBits;
constexpr std::int32_t kBilinearOne = 1 << kBilinearBits;
constexpr int kBicubicBits = 10;
constexpr std::int32_t kBicubicOne = 1 << kBicubicBits;

// Chooses between fixed-point arithmetic for integer samples and double arithmetic for
// floating-point ones throughout the kernels.
template <class T> constexpr bool kIntegerSamples = std::is_integral_v<T>;
// 16-bit products of two weights overflow 32 bits.
template <class T> using Accumulator = std::conditional_t<sizeof(T) == 1, std::int32_t, std::int64_t>;

int Clamp(int value, int low, int high)
{
    return value < low ? low : (value > high ? high : value);
}

// lround for values that are never negative, without the library call.
std::int32_t RoundFixed(double value)
{
    // Adding a half and truncating rounds correctly only from zero upwards: -1.2 would give 0
    // instead of -1.
    return static_cast<std::int32_t>(value + 0.5);
}

// floor of a value inside int's range (a position inside the image), by one truncation in place of
// the general floor.
int FloorToInt(double value)
{
    int const truncated = static_cast<int>(value);
    // Truncation goes towards zero, so a negative fraction needs one less: -0.5 truncates to 0 and
    // becomes -1. Positions in the first half pixel of the image reach this after the half-pixel
    // shift.
    return truncated - (value < truncated ? 1 : 0);
}

// The cubic convolution kernel with a = -0.5, as a function of the distance to a sample. It is 1
// at distance 0 and 0 at 1 and 2, so a position exactly on a pixel centre returns that pixel.
// Between 1 and 2 it is negative: Keys(0.5) = 0.5625, Keys(1.5) = -0.0625.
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
    // Rounding the four weights separately can miss the total by a unit or so; the largest weight
    // takes the difference, where it matters least. For a fraction of 0.15 the rounded weights are
    // -55, 972, 118 and -10, which sum to 1025, so 972 becomes 971.
    fixed[largest] += kBicubicOne - sum;
}

// Drops the fraction bits with rounding and clamps to 0..top. The clamp is needed because negative
// bicubic weights overshoot: samples 0, 255, 255, 0 read midway give 286.875, rounded to 287 and
// cut to 255 when top is 255.
template <class T, class A> T RoundToSample(A value, int shift, A top)
{
    A rounded = (value + (A(1) << (shift - 1))) >> shift;
    if (rounded < 0)
        rounded = 0;
    else if (rounded > top)
        rounded = top;
    return static_cast<T>(rounded);
}

template <class T> struct Nearest
{
    using Sample = T;
    struct Taps
    {
        std::ptrdiff_t offset;
    };

    static Taps Make(double x, double y, BSourceBlock const& block)
    {
        // The clamp is to the block, whose right and bottom are inclusive, and the result is
        // relative to its corner: x = 12.7 with left = 10 gives column 2.
        int const column = Clamp(FloorToInt(x), block.left, block.right) - block.left;
        int const row = Clamp(FloorToInt(y), block.top, block.bottom) - block.top;
        return {row * block.strideSamples + column};
    }
    static T Apply(T const* plane, Taps const& taps, Accumulator<T>) { return plane[taps.offset]; }
};

template <class T> struct Bilinear
{
    using Sample = T;
    // Integer samples: the four taps' fixed-point weights, products of 11-bit ones (exactly the sum
    // of the two passes, row then column); floating-point ones: the fractions.
    using Weight = std::conditional_t<kIntegerSamples<T>, Accumulator<T>, double>;
    struct Taps
    {
        std::ptrdiff_t offset;
        std::ptrdiff_t stepX;
        std::ptrdiff_t stepY;
        Weight w[4];
    };

    static Taps Make(double x, double y, BSourceBlock const& block)
    {
        // Sample values sit at pixel centres, so half a pixel is taken off before the neighbours
        // are found: x = 10.75 lies a quarter of the way from column 10 to column 11.
        double const fx = x - 0.5, fy = y - 0.5;
        int const x0 = FloorToInt(fx), y0 = FloorToInt(fy);
        double const floorX = x0, floorY = y0;
        int const c0 = Clamp(x0, block.left, block.right), c1 = Clamp(x0 + 1, block.left, block.right);
        int const r0 = Clamp(y0, block.top, block.bottom), r1 = Clamp(y0 + 1, block.top, block.bottom);
        double const wx = fx - floorX, wy = fy - floorY;
        // Steps are taken between the clamped neighbours, so at the block's edge a step is 0 and
        // both taps read the same sample instead of one outside the block.
        Taps taps{(r0 - block.top) * block.strideSamples + (c0 - block.left), c1 - c0,
                  (r1 - r0) * block.strideSamples, {}};
        if constexpr (kIntegerSamples<T>)
        {
            // Left and upper are the remainders, not rounded on their own, so the four products
            // sum to exactly 1 << 22. With wx = 0.25 and wy = 0 they are 1536 * 2048, 512 * 2048,
            // 0 and 0; samples 100 and 200 then give 125.
            Weight const right = RoundFixed(wx * kBilinearOne), lower = RoundFixed(wy * kBilinearOne);
            Weight const left = kBilinearOne - right, upper = kBilinearOne - lower;
            taps.w[0] = left * upper;
            taps.w[1] = right * upper;
            taps.w[2] = left * lower;
            taps.w[3] = right * lower;
        }
        else
        {
            taps.w[0] = wx;
            taps.w[1] = wy;
        }
        return taps;
    }

    static T Apply(T const* plane, Taps const& taps, Accumulator<T>)
    {
        T const* const tap = plane + taps.offset;
        if constexpr (kIntegerSamples<T>)
        {
            // Weights that are not negative and sum to one keep the value inside the samples' range.
            using A = Accumulator<T>;
            A const value = A(tap[0]) * taps.w[0] + A(tap[taps.stepX]) * taps.w[1] + A(tap[taps.stepY]) * taps.w[2] +
                            A(tap[taps.stepY + taps.stepX]) * taps.w[3];
            // Adds half a unit before the shift, so the result is rounded to nearest rather than
            // down.
            return static_cast<T>((value + (A(1) << (2 * kBilinearBits - 1))) >> (2 * kBilinearBits));
        }
        else
        {
            double const wx = taps.w[0], wy = taps.w[1];
            double const upper = tap[0] * (1.0 - wx) + tap[taps.stepX] * wx;
            double const lower = tap[taps.stepY] * (1.0 - wx) + tap[taps.stepY + taps.stepX] * wx;
            return static_cast<T>(upper * (1.0 - wy) + lower * wy);
        }
    }
};

template <class T> struct Bicubic
{
    using Sample = T;
    using Weight = std::conditional_t<kIntegerSamples<T>, std::int32_t, double>;
    struct Taps
    {
        // Offsets are kept per column and per row, since clamping at the block's edge can repeat
        // some of them and no fixed step would fit. The row offsets already include the stride.
        std::ptrdiff_t columns[4];
        std::ptrdiff_t rows[4];
        Weight wx[4];
        Weight wy[4];
    };

    static Taps Make(double x, double y, BSourceBlock const& block)
    {
        double const fx = x - 0.5, fy = y - 0.5;
        int const x0 = FloorToInt(fx), y0 = FloorToInt(fy);
        double const floorX = x0, floorY = y0;
        double const tx = fx - floorX, ty = fy - floorY;
        Taps taps;
        double weightsX[4], weightsY[4];
        for (int i = 0; i < 4; ++i)
        {
            // The taps lie at -1, 0, 1 and 2 from x0, so the distances are tx + 1, tx, tx - 1 and
            // tx - 2.
            weightsX[i] = Keys(tx - (i - 1));
            weightsY[i] = Keys(ty - (i - 1));
            taps.columns[i] = Clamp(x0 - 1 + i, block.left, block.right) - block.left;
            taps.rows[i] = (Clamp(y0 - 1 + i, block.top, block.bottom) - block.top) * block.strideSamples;
        }
        if constexpr (kIntegerSamples<T>)
        {
            FixedWeights(weightsX, taps.wx);
            FixedWeights(weightsY, taps.wy);
        }
        else
        {
            for (int i = 0; i < 4; ++i)
            {
                taps.wx[i] = weightsX[i];
                taps.wy[i] = weightsY[i];
            }
        }
        return taps;
    }

    static T Apply(T const* plane, Taps const& taps, Accumulator<T> top)
    {
        using A = std::conditional_t<kIntegerSamples<T>, Accumulator<T>, double>;
        A value = 0;
        for (int j = 0; j < 4; ++j)
        {
            T const* const line = plane + taps.rows[j];
            A const sum = A(line[taps.columns[0]]) * A(taps.wx[0]) + A(line[taps.columns[1]]) * A(taps.wx[1]) +
                          A(line[taps.columns[2]]) * A(taps.wx[2]) + A(line[taps.columns[3]]) * A(taps.wx[3]);
            value += sum * A(taps.wy[j]);
        }
        // Floating-point results are not clamped and may go beyond the range of their neighbours;
        // top has no effect on them.
        if constexpr (kIntegerSamples<T>)
            return RoundToSample<T>(value, 2 * kBicubicBits, top);
        else
            return static_cast<T>(value);
    }
};

// Extends the last run when the position follows it directly, otherwise starts a new one.
// Positions must arrive in ascending order: 3, 4, 5, 9 become {3, 3} and {9, 1}.
void AddBackground(std::vector<BRowResampler::BackgroundRun>& background, int position)
{
    if (!background.empty() && background.back().start + background.back().count == position)
        ++background.back().count;
    else
        background.push_back({position, 1});
}

// One pass over the row; Planes is the plane count, or 0 for any count.
template <class Kernel, int Planes>
void ResampleRow(double const* sourceX, double const* sourceY, int count, BSourceBlock const& block,
                 BRowPlanes const& planes, Accumulator<typename Kernel::Sample> top, bool vectorised,
                 std::vector<BRowResampler::BackgroundRun>& background)
{
    using T = typename Kernel::Sample;
    // The plane pointers in registers, out of the loop, when their count is known.
    T const* in[Planes > 0 ? Planes : 1] = {};
    T* out[Planes > 0 ? Planes : 1] = {};
    if constexpr (Planes > 0)
        for (int plane = 0; plane < Planes; ++plane)
        {
            in[plane] = reinterpret_cast<T const*>(planes.in[plane]);
            // The offset is added before the cast, so it counts in elements of planes.out, not in
            // samples of type T.
            out[plane] = reinterpret_cast<T*>(planes.out[plane] + planes.outOffset);
        }
    // A copy the stores to the rows cannot alias, so that it stays in registers.
    BSourceBlock const local = block;
    double const width = local.imageWidth, height = local.imageHeight;
    auto const resample = [&](int position) {
        double const x = sourceX[position], y = sourceY[position];
        // NaN fails both comparisons and so lands here too.
        if (!(x >= 0.0 && x < width && y >= 0.0 && y < height))
        {
            AddBackground(background, position);
            return;
        }
        typename Kernel::Taps const taps = Kernel::Make(x, y, local);
        if constexpr (Planes > 0)
            for (int plane = 0; plane < Planes; ++plane)
                out[plane][position] = Kernel::Apply(in[plane], taps, top);
        else
            for (unsigned int plane = 0; plane < planes.count; ++plane)
                reinterpret_cast<T*>(planes.out[plane] + planes.outOffset)[position] =
                    Kernel::Apply(reinterpret_cast<T const*>(planes.in[plane]), taps, top);
    };
    int position = 0;
    if constexpr (std::is_same_v<Kernel, Bilinear<std::uint8_t>>)
        if (vectorised)
            // The vector loop hands each eight it cannot do, and the last few, to this one.
            while (position < count)
            {
                // Returns the position where it stopped. It gets no background list, so positions
                // off the image have to be recorded by the scalar loop. That loop advances at
                // least one position, so the outer loop ends. With count 20, a stop at 0 sends 0
                // to 7 through the scalar loop and the next call starts at 8.
                position = BBilinearAvx2::Resample(sourceX, sourceY, position, count, local, planes);
                for (int const end = std::min(count, position + 8); position < end; ++position)
                    resample(position);
            }
    for (; position < count; ++position)
        resample(position);
}

template <class Kernel>
void ResampleRowOfAnyPlanes(double const* sourceX, double const* sourceY, int count, BSourceBlock const& block,
                            BRowPlanes const& planes, Accumulator<typename Kernel::Sample> top, bool vectorised,
                            std::vector<BRowResampler::BackgroundRun>& background)
{
    // The common plane counts get a loop of fixed length; any other count takes the general
    // version, with the same results.
    switch (planes.count)
    {
    case 1:
        ResampleRow<Kernel, 1>(sourceX, sourceY, count, block, planes, top, vectorised, background);
        break;
    case 3:
        ResampleRow<Kernel, 3>(sourceX, sourceY, count, block, planes, top, vectorised, background);
        break;
    case 4:
        ResampleRow<Kernel, 4>(sourceX, sourceY, count, block, planes, top, vectorised, background);
        break;
    default:
        ResampleRow<Kernel, 0>(sourceX, sourceY, count, block, planes, top, vectorised, background);
        break;
    }
}
} // namespace

template <class T>
void BRowResampler::Dispatch(EResamplingType type, double const* sourceX, double const* sourceY, int count,
                             BSourceBlock const& block, BRowPlanes const& planes, double maximum)
{
    m_background.clear();
    // An empty block has no sample to clamp to, so the whole row becomes one background run and no
    // output is written.
    if (block.right < block.left || block.bottom < block.top)
    {
        if (count > 0)
            m_background.push_back({0, count});
        return;
    }
    // Only the bicubic kernel for integer samples uses this limit, which may be lower than the
    // type's own maximum.
    Accumulator<T> const top = kIntegerSamples<T> ? static_cast<Accumulator<T>>(maximum) : Accumulator<T>(0);
    switch (type)
    {
    case kBilinear:
        ResampleRowOfAnyPlanes<Bilinear<T>>(sourceX, sourceY, count, block, planes, top, m_vectorised, m_background);
        break;
    case kBicubic:
        ResampleRowOfAnyPlanes<Bicubic<T>>(sourceX, sourceY, count, block, planes, top, m_vectorised, m_background);
        break;
    // Any other resampling type falls back to nearest neighbour.
    default:
        ResampleRowOfAnyPlanes<Nearest<T>>(sourceX, sourceY, count, block, planes, top, m_vectorised, m_background);
        break;
    }
}

BRowResampler::BRowResampler() : m_vectorised(BBilinearAvx2::IsSupported()) {}

void BRowResampler::SetVectorised(bool vectorised)
{
    // A request to switch on is ignored where the processor lacks support. The flag affects only
    // bilinear resampling of 8-bit samples.
    m_vectorised = vectorised && BBilinearAvx2::IsSupported();
}

// Depths other than 16 and 32 are handled as 8-bit samples, and 32 means float, not integer.
void BRowResampler::Resample(EResamplingType type, double const* sourceX, double const* sourceY, int count,
                             BSourceBlock const& block, BRowPlanes const& planes, double maximum)
{
    if (planes.bitsPerSample == 16)
        Dispatch<std::uint16_t>(type, sourceX, sourceY, count, block, planes, maximum);
    else if (planes.bitsPerSample == 32)
        Dispatch<float>(type, sourceX, sourceY, count, block, planes, maximum);
    else
        Dispatch<std::uint8_t>(type, sourceX, sourceY, count, block, planes, maximum);
}

std::size_t BRowResampler::GetMemoryBytes() const
{
    // Counts capacity rather than size, because clearing the list between rows keeps its memory.
    return m_background.capacity() * sizeof(BackgroundRun);
}

} // namespace GeoTransform
