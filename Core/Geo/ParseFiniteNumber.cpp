#include "Core/Geo/ParseFiniteNumber.h"

#include <cmath>

namespace ORV::Core::Geo
{

bool ParseFiniteNumber(QString const& token, double& value)
{
    bool ok = false;
    double const parsed = token.toDouble(&ok);
    if (!ok || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

} // namespace ORV::Core::Geo
