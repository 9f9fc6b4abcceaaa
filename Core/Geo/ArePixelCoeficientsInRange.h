#pragma once

namespace ORV::Core::Geo
{

// Whether two pixel sizes differ by at most tolerancePercent per cent of the larger; when either
// is 0 they must be equal.
bool ArePixelCoeficientsInRange(double p, double q, double tolerancePercent);

} // namespace ORV::Core::Geo
