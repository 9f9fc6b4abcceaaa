/*
 * Formats and parses text under the C locale by two routes. The printf and scanf families follow
 * the thread's locale, so CLocaleScope switches it around them; strtod_l and strtoll_l take the
 * locale as an argument and need no switch. Both share one locale object, made on first use and
 * kept until the process ends.
 */
#include "georeference/BCLocale.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <limits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <locale.h>
#include <vector>

namespace GeoReferenceManager
{
namespace
{
locale_t CLocale()
{
    static locale_t const locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// Switches the calling thread to the C locale for its lifetime.
class CLocaleScope
{
public:
    // uselocale changes the calling thread only and returns the locale it replaced, which the
    // destructor puts back on every way out.
    CLocaleScope() : m_previous(uselocale(CLocale())) {}
    ~CLocaleScope() { uselocale(m_previous); }
    CLocaleScope(CLocaleScope const&) = delete;
    CLocaleScope& operator=(CLocaleScope const&) = delete;

private:
    locale_t m_previous;
};
} // namespace

std::string BCLocale::Format(char const* format, ...)
{
    CLocaleScope const scope;
    std::va_list args;
    va_start(args, format);
    // The first vsnprintf, which only measures, uses up args, so the second pass needs its own
    // copy.
    std::va_list again;
    va_copy(again, args);
    int const length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string out;
    if (length > 0)
    {
        std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, again);
        out.assign(buffer.data(), static_cast<std::size_t>(length));
    }
    va_end(again);
    return out;
}

std::wstring BCLocale::FormatWide(wchar_t const* format, ...)
{
    CLocaleScope const scope;
    std::vector<wchar_t> buffer(256);
    for (;;)
    {
        // Started anew in each round, because a failed vswprintf has already used up the list.
        std::va_list args;
        va_start(args, format);
        int const length = std::vswprintf(buffer.data(), buffer.size(), format, args);
        va_end(args);
        if (length >= 0)
            return std::wstring(buffer.data(), static_cast<std::size_t>(length));
        // vswprintf gives no size on overflow; grow, within reason.
        if (buffer.size() >= (std::size_t{1} << 24))
            return std::wstring();
        // Sizes run 256, 1024 and so on up to 2^24 characters; a failure at that last size gives
        // the empty string, as does an encoding error, which no size cures.
        buffer.resize(buffer.size() * 4);
    }
}

int BCLocale::Scan(char const* text, char const* format, ...)
{
    if (text == nullptr)
        return EOF;
    CLocaleScope const scope;
    std::va_list args;
    va_start(args, format);
    int const result = std::vsscanf(text, format, args);
    va_end(args);
    return result;
}

double BCLocale::ToDouble(char const* text)
{
    if (text == nullptr)
        return 0.0;
    return strtod_l(text, nullptr, CLocale());
}

bool BCLocale::ReadReal(char const*& cursor, double& value)
{
    if (cursor == nullptr)
        return false;
    char* end = nullptr;
    double const parsed = strtod_l(cursor, &end, CLocale());
    // end equals cursor when no number was found; "nan", or "1e999" overflowing to infinity, does
    // parse and is refused as not finite.
    if (end == cursor || !std::isfinite(parsed))
        return false;
    value = parsed;
    cursor = end;
    return true;
}

bool BCLocale::ReadInteger(char const*& cursor, int& value)
{
    if (cursor == nullptr)
        return false;
    char* end = nullptr;
    // strtoll_l sets errno on overflow but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    long long const parsed = strtoll_l(cursor, &end, 10, CLocale());
    if (end == cursor || errno == ERANGE || parsed < std::numeric_limits<int>::min() ||
        parsed > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(parsed);
    cursor = end;
    return true;
}

} // namespace GeoReferenceManager
