#pragma once

namespace ORV::Core
{

// Capability flags of the georeference formats; a format supports a mask when it has every bit
// of it. Each format sets exactly one bit of each pair.
inline constexpr int kFormatReferenceFile = 0x1;
inline constexpr int kFormatControlPointFileOnly = 0x2;
inline constexpr int kFormatHoldsControlPoints = 0x4;
inline constexpr int kFormatHoldsNoControlPoints = 0x8;
inline constexpr int kFormatHoldsRotation = 0x40;
inline constexpr int kFormatHoldsNoRotation = 0x80;

} // namespace ORV::Core
