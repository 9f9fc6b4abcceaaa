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

// The planes of one row: in[p] is plane p of the loaded block, out[p] + outOffset (in bytes) plane
// p's destination row; samples of bitsPerSample bits (8 and 16: unsigned integers, 32: float).
struct BRowPlanes
{
    unsigned char const* const* in = nullptr;
    unsigned char* const* out = nullptr;
    unsigned int count = 0;
    std::size_t outOffset = 0;
    unsigned int bitsPerSample = 8;
};

// Resamples one destination row into every plane at once: the taps and weights of each pixel come
// from its source position (pixel centres at +0.5, taps clamped to the block's edges) and serve
// all its planes before the next pixel, so nothing per pixel is stored between the two. Weights
// are fixed-point for integer samples, rounded to the nearest value; bicubic is Keys' kernel with
// a = -0.5. The loops are specialised for one, three and four planes; bilinear rows of 8-bit
// samples run eight pixels at a time through BBilinearAvx2 where the processor has AVX2.
class BRowResampler
{
public:
    // Fraction bits of the bilinear weights of integer samples.
    static constexpr int kBilinearBits = 11;

    BRowResampler();

    // A pixel whose source position is unknown or outside the source image is background and is
    // not written.
    void Resample(EResamplingType type, double const* sourceX, double const* sourceY, int count,
                  BSourceBlock const& block, BRowPlanes const& planes, double maximum);
    // Background pixels of the last row: `count` of them from `start` (0 to count - 1), left to
    // right, each run as long as it goes.
    struct BackgroundRun
    {
        int start = 0;
        int count = 0;
        bool operator==(BackgroundRun const&) const = default;
    };
    std::vector<BackgroundRun> const& GetBackground() const { return m_background; }

    std::size_t GetMemoryBytes() const;
    // Whether bilinear 8-bit rows go through the AVX2 loop where the processor has it (the
    // default), which gives the same samples as the scalar one.
    void SetVectorised(bool vectorised);

private:
    template <class T>
    void Dispatch(EResamplingType type, double const* sourceX, double const* sourceY, int count,
                  BSourceBlock const& block, BRowPlanes const& planes, double maximum);

    std::vector<BackgroundRun> m_background;
    bool m_vectorised = false;
};

} // namespace GeoTransform
