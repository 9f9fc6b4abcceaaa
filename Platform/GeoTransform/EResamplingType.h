/*
 * Selects how samples are interpolated; the integer values are fixed explicitly.
 */
#pragma once

namespace GeoTransform
{

enum EResamplingType : int
{
    kNearestNeighbour = 0,
    kBilinear = 1,
    kBicubic = 2
};

} // namespace GeoTransform
