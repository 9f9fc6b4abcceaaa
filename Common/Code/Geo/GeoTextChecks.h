#pragma once

namespace Common::Geo
{

// One plain decimal number: an optional leading '+' or '-', digits with at most one '.', leading
// and trailing spaces allowed; a single character must be a digit.
bool IsStrNumerical(char const* text);
// The characters degree-minute-second text may hold: digits, the markers d D m M s S ' ", the
// hemisphere letters n N e E w W, '-' and '.'.
bool IsCharAllowed(char c);

} // namespace Common::Geo
