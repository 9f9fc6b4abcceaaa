#include "Platform/GeoTransform/BBilinearAvx2.h"

#include <immintrin.h>

#include <cstdint>
#include <cstring>
#include <limits>

#define ORVELLA_AVX2 __attribute__((target("avx2")))

namespace GeoTransform
{
namespace
{
constexpr int kBits = BRowResampler::kBilinearBits;

ORVELLA_AVX2 inline __m256i TruncateToInt32(__m256d low, __m256d high)
{
    return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm256_cvttpd_epi32(low)), _mm256_cvttpd_epi32(high), 1);
}

ORVELLA_AVX2 inline __m256i Clamp(__m256i value, __m256i low, __m256i high)
{
    return _mm256_min_epi32(_mm256_max_epi32(value, low), high);
}

ORVELLA_AVX2 inline __m256d Inside(__m256d x, __m256d y, __m256d width, __m256d height)
{
    __m256d const zero = _mm256_setzero_pd();
    // Ordered comparisons: NaN is outside.
    __m256d const insideX = _mm256_and_pd(_mm256_cmp_pd(x, zero, _CMP_GE_OQ), _mm256_cmp_pd(x, width, _CMP_LT_OQ));
    __m256d const insideY = _mm256_and_pd(_mm256_cmp_pd(y, zero, _CMP_GE_OQ), _mm256_cmp_pd(y, height, _CMP_LT_OQ));
    return _mm256_and_pd(insideX, insideY);
}

// The first tap of eight positions (as floor(position - 0.5)) and the weight of the second,
// RoundFixed((position - 0.5 - floor) x one), as the scalar loop makes them.
ORVELLA_AVX2 inline void TapsAndWeights(double const* positions, __m256i& tap, __m256i& weight)
{
    __m256d const half = _mm256_set1_pd(0.5), one = _mm256_set1_pd(double(1 << kBits));
    __m256d const low = _mm256_sub_pd(_mm256_loadu_pd(positions), half);
    __m256d const high = _mm256_sub_pd(_mm256_loadu_pd(positions + 4), half);
    __m256d const floorLow = _mm256_floor_pd(low), floorHigh = _mm256_floor_pd(high);
    tap = TruncateToInt32(floorLow, floorHigh);
    weight = TruncateToInt32(_mm256_add_pd(_mm256_mul_pd(_mm256_sub_pd(low, floorLow), one), half),
                             _mm256_add_pd(_mm256_mul_pd(_mm256_sub_pd(high, floorHigh), one), half));
}

// The pairs of samples at eight offsets, as sixteen bytes. Eight loads beat a gather here.
ORVELLA_AVX2 inline __m128i LoadPairs(unsigned char const* in, std::int32_t const* offsets)
{
    auto const pair = [in, offsets](int i) {
        std::uint16_t value;
        std::memcpy(&value, in + offsets[i], sizeof value);
        return static_cast<int>(value);
    };
    __m128i pairs = _mm_cvtsi32_si128(pair(0));
    pairs = _mm_insert_epi16(pairs, pair(1), 1);
    pairs = _mm_insert_epi16(pairs, pair(2), 2);
    pairs = _mm_insert_epi16(pairs, pair(3), 3);
    pairs = _mm_insert_epi16(pairs, pair(4), 4);
    pairs = _mm_insert_epi16(pairs, pair(5), 5);
    pairs = _mm_insert_epi16(pairs, pair(6), 6);
    return _mm_insert_epi16(pairs, pair(7), 7);
}

// Eight samples from their upper and lower pairs of taps: each pair widened to 16 bits and
// weighted by (left, right) in one multiply-add, then upper x (one - lower) + lower x lower,
// which is exactly the scalar sum of the four taps times their products of weights.
ORVELLA_AVX2 inline void StoreSamples(__m128i upperPairs, __m128i lowerPairs, __m256i weightsX, __m256i lowerWeight,
                                      unsigned char* out)
{
    __m256i const upper = _mm256_madd_epi16(_mm256_cvtepu8_epi16(upperPairs), weightsX);
    __m256i const lower = _mm256_madd_epi16(_mm256_cvtepu8_epi16(lowerPairs), weightsX);
    __m256i const value =
        _mm256_add_epi32(_mm256_slli_epi32(upper, kBits), _mm256_mullo_epi32(_mm256_sub_epi32(lower, upper), lowerWeight));
    __m256i const samples =
        _mm256_srli_epi32(_mm256_add_epi32(value, _mm256_set1_epi32(1 << (2 * kBits - 1))), 2 * kBits);
    __m256i const words = _mm256_packus_epi32(samples, samples);
    __m256i const bytes = _mm256_packus_epi16(words, words);
    __m128i const eight = _mm_unpacklo_epi32(_mm256_castsi256_si128(bytes), _mm256_extracti128_si256(bytes, 1));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), eight);
}

// Where the eight pixels share their upper row and their left taps lie within 14 columns of the
// first one's, the pairs of each row come out of one 16-byte load by one shuffle: the indices of
// the pairs (column - first column, and one more) as sixteen bytes.
ORVELLA_AVX2 inline bool Span(__m256i c0, __m256i r0, __m128i& indices)
{
    __m256i const first = _mm256_broadcastd_epi32(_mm256_castsi256_si128(c0));
    __m256i const spread = _mm256_sub_epi32(c0, first);
    // Unsigned, so that a column left of the first one fails too.
    __m256i const near = _mm256_cmpeq_epi32(_mm256_min_epu32(spread, _mm256_set1_epi32(14)), spread);
    __m256i const sameRow = _mm256_cmpeq_epi32(r0, _mm256_broadcastd_epi32(_mm256_castsi256_si128(r0)));
    if (_mm256_movemask_epi8(_mm256_and_si256(near, sameRow)) != -1)
        return false;
    __m256i const pairs = _mm256_or_si256(spread, _mm256_slli_epi32(_mm256_add_epi32(spread, _mm256_set1_epi32(1)), 8));
    indices = _mm256_castsi256_si128(_mm256_permute4x64_epi64(_mm256_packus_epi32(pairs, pairs), 0x08));
    return true;
}

// Planes: the plane count, or 0 for any count.
template <int Planes>
ORVELLA_AVX2 int ResampleGroups(double const* sourceX, double const* sourceY, int begin, int count,
                                BSourceBlock const& block, BRowPlanes const& planes)
{
    // The offset of the block's last sample; a read that would pass it is left to the scalar loop.
    std::int64_t const last =
        std::int64_t(block.bottom - block.top) * block.strideSamples + std::int64_t(block.right - block.left);
    if (last > std::numeric_limits<std::int32_t>::max())
        return begin;
    __m256d const width = _mm256_set1_pd(block.imageWidth), height = _mm256_set1_pd(block.imageHeight);
    __m256i const left = _mm256_set1_epi32(block.left), right = _mm256_set1_epi32(block.right);
    __m256i const top = _mm256_set1_epi32(block.top), bottom = _mm256_set1_epi32(block.bottom);
    std::int32_t const rowStride = static_cast<std::int32_t>(block.strideSamples);
    __m256i const stride = _mm256_set1_epi32(rowStride);
    __m256i const one = _mm256_set1_epi32(1), fixedOne = _mm256_set1_epi32(1 << kBits);
    __m256i const pairLimit = _mm256_set1_epi32(static_cast<std::int32_t>(last - 1));
    // The plane pointers in registers when their count is known: the stores to the rows could
    // alias the caller's arrays.
    unsigned char const* localIn[Planes > 0 ? Planes : 1] = {};
    unsigned char* localOut[Planes > 0 ? Planes : 1] = {};
    unsigned char const* const* in = planes.in;
    unsigned char* const* out = planes.out;
    std::size_t outOffset = planes.outOffset;
    if constexpr (Planes > 0)
    {
        for (int plane = 0; plane < Planes; ++plane)
        {
            localIn[plane] = planes.in[plane];
            localOut[plane] = planes.out[plane] + planes.outOffset;
        }
        in = localIn;
        out = localOut;
        outOffset = 0;
    }
    unsigned int const planeCount = Planes > 0 ? Planes : planes.count;
    alignas(32) std::int32_t upperOffsets[8], lowerOffsets[8];
    int position = begin;
    for (; position + 8 <= count; position += 8)
    {
        double const* const x = sourceX + position;
        double const* const y = sourceY + position;
        __m256d const inside = _mm256_and_pd(Inside(_mm256_loadu_pd(x), _mm256_loadu_pd(y), width, height),
                                             Inside(_mm256_loadu_pd(x + 4), _mm256_loadu_pd(y + 4), width, height));
        if (_mm256_movemask_pd(inside) != 0xF)
            break;
        __m256i column, right16, row, lower16;
        TapsAndWeights(x, column, right16);
        TapsAndWeights(y, row, lower16);
        __m256i const c0 = Clamp(column, left, right);
        __m256i const c1 = Clamp(_mm256_add_epi32(column, one), left, right);
        __m256i const r0 = Clamp(row, top, bottom);
        __m256i const r1 = Clamp(_mm256_add_epi32(row, one), top, bottom);
        // A clamped tap repeats its neighbour: its weight goes to the neighbour, which gives the
        // same sum and lets the second sample of a pair be anything.
        __m256i const stepX = _mm256_cmpeq_epi32(_mm256_sub_epi32(c1, c0), one);
        __m256i const stepY = _mm256_cmpeq_epi32(_mm256_sub_epi32(r1, r0), one);
        __m256i const rightWeight = _mm256_and_si256(right16, stepX);
        __m256i const weightsX =
            _mm256_or_si256(_mm256_sub_epi32(fixedOne, rightWeight), _mm256_slli_epi32(rightWeight, 16));
        __m256i const lowerWeight = _mm256_and_si256(lower16, stepY);
        __m256i const upperOffset =
            _mm256_add_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(r0, top), stride), _mm256_sub_epi32(c0, left));
        __m128i indices;
        if (Span(c0, r0, indices))
        {
            // The lanes whose lower row is their upper one weigh it by zero, so every lane may
            // read the next row when there is one.
            std::int32_t const upperStart = _mm256_cvtsi256_si32(upperOffset);
            std::int32_t const lowerStart =
                upperStart + (_mm256_cvtsi256_si32(r0) < block.bottom ? rowStride : 0);
            if (lowerStart + 15 <= last)
            {
                for (unsigned int plane = 0; plane < planeCount; ++plane)
                {
                    unsigned char const* const samples = in[plane];
                    __m128i const upper =
                        _mm_loadu_si128(reinterpret_cast<__m128i const*>(samples + upperStart));
                    __m128i const lower =
                        _mm_loadu_si128(reinterpret_cast<__m128i const*>(samples + lowerStart));
                    StoreSamples(_mm_shuffle_epi8(upper, indices), _mm_shuffle_epi8(lower, indices), weightsX,
                                 lowerWeight, out[plane] + outOffset + position);
                }
                continue;
            }
        }
        __m256i const lowerOffset = _mm256_add_epi32(upperOffset, _mm256_and_si256(stride, stepY));
        __m256i const beyond = _mm256_cmpgt_epi32(lowerOffset, pairLimit);
        if (!_mm256_testz_si256(beyond, beyond))
            break;
        _mm256_store_si256(reinterpret_cast<__m256i*>(upperOffsets), upperOffset);
        _mm256_store_si256(reinterpret_cast<__m256i*>(lowerOffsets), lowerOffset);
        for (unsigned int plane = 0; plane < planeCount; ++plane)
            StoreSamples(LoadPairs(in[plane], upperOffsets), LoadPairs(in[plane], lowerOffsets), weightsX, lowerWeight,
                         out[plane] + outOffset + position);
    }
    return position;
}
} // namespace

bool BBilinearAvx2::IsSupported()
{
    return __builtin_cpu_supports("avx2");
}

int BBilinearAvx2::Resample(double const* sourceX, double const* sourceY, int begin, int count,
                            BSourceBlock const& block, BRowPlanes const& planes)
{
    switch (planes.count)
    {
    case 1:
        return ResampleGroups<1>(sourceX, sourceY, begin, count, block, planes);
    case 3:
        return ResampleGroups<3>(sourceX, sourceY, begin, count, block, planes);
    case 4:
        return ResampleGroups<4>(sourceX, sourceY, begin, count, block, planes);
    default:
        return ResampleGroups<0>(sourceX, sourceY, begin, count, block, planes);
    }
}

} // namespace GeoTransform
