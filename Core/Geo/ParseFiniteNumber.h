#pragma once

#include <QString>

namespace ORV::Core::Geo
{

// A token of a control-point text file as a number at a place: "nan" and "inf" convert, but such
// a point would spread into every transform fitted to it. False, leaving value alone, otherwise.
bool ParseFiniteNumber(QString const& token, double& value);

} // namespace ORV::Core::Geo
