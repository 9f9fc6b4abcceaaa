#pragma once

#include <string>
#include <cwchar>

namespace GeoReferenceManager
{

// printf and scanf with the C locale's number rules (a point as decimal separator),
// whatever locale the process runs under. Formats are always literals.
class BCLocale
{
public:
    static std::string Format(char const* format, ...) __attribute__((format(printf, 1, 2)));
    // Wide form for texts that carry wide strings (%ls) and numbers: every character is kept.
    static std::wstring FormatWide(wchar_t const* format, ...);
    // vsscanf under the C locale; the number of conversions, or -1 (EOF) on an empty input.
    static int Scan(char const* text, char const* format, ...) __attribute__((format(scanf, 2, 3)));
    // strtod under the C locale: leading white space skipped, the longest leading number
    // taken (exponents allowed), 0 when there is none.
    static double ToDouble(char const* text);

    // Read one number at the cursor, as a scanf %lf or %d conversion would (leading white
    // space skipped), and move the cursor past it. False, cursor unchanged, when there is no
    // number there, when a real is not finite or an integer does not fit in 32 bits.
    static bool ReadReal(char const*& cursor, double& value);
    static bool ReadInteger(char const*& cursor, int& value);
};

} // namespace GeoReferenceManager
