#pragma once

#include "Platform/GeoTransform/BRowResampler.h"

namespace GeoTransform
{

// Bilinear resampling of 8-bit samples eight pixels at a time with AVX2: the same fixed-point
// weights, clamping and rounding as BRowResampler's own loop, so that every sample comes out the
// same. Built for AVX2 function by function; call it only where IsSupported().
class BBilinearAvx2
{
public:
    static bool IsSupported();

    // Resamples the row's pixels from begin on, eight at a time, and stops at the first eight it
    // leaves to the scalar loop (one of them background, or a tap within a word of the block's
    // last sample) or where fewer than eight remain; returns that position.
    static int Resample(double const* sourceX, double const* sourceY, int begin, int count, BSourceBlock const& block,
                        BRowPlanes const& planes);
};

} // namespace GeoTransform
