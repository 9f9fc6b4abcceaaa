/*
 * Checks text character by character without converting it, so neither a value nor an overflow
 * arises here.
 */
#include "Common/Code/Geo/GeoTextChecks.h"

#include <cstring>

namespace Common::Geo
{
namespace
{
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
} // namespace

bool IsCharAllowed(char c)
{
    // strchr also finds the terminating zero of its list, so without the '\0' test a zero
    // character would count as allowed.
    return IsDigit(c) || (c != '\0' && std::strchr("dDmMsSnNwWeE'\"-.", c) != nullptr);
}

bool IsStrNumerical(char const* text)
{
    if (!text || *text == '\0')
        return false;
    // A lone sign or dot would get through the scan below, which looks only at what follows the
    // first character.
    if (text[1] == '\0')
        return IsDigit(text[0]);
    char const* p = text;
    while (*p == ' ')
        ++p;
    if (*p == '\0')
        return false;
    char const first = *p++;
    if (first != '+' && first != '-' && first != '.' && !IsDigit(first))
        return false;
    bool dotSeen = first == '.';
    bool spaceSeen = false;
    for (; *p; ++p)
    {
        // After the first space only more spaces may come: "12  " passes, "12 3" fails at the 3.
        if (*p == ' ')
        {
            spaceSeen = true;
            continue;
        }
        if (spaceSeen)
            return false;
        if (IsDigit(*p))
            continue;
        if (*p == '.' && !dotSeen)
        {
            dotSeen = true;
            continue;
        }
        return false;
    }
    return true;
}

} // namespace Common::Geo
