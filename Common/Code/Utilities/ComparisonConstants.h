#pragma once

namespace Common::Utilities
{

// Tolerances of floating-point comparisons: relative to the values compared, and absolute.
inline constexpr double kEpsilon = 1e-9;
inline constexpr double kAbsoluteEpsilon = 1e-14;

} // namespace Common::Utilities
