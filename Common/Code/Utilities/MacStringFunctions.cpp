/*
 * Reverses, formats, compares and lower-cases 8-bit texts in buffers the caller owns, without
 * allocating. itoa builds its digits backwards and depends on strrev to put them in order.
 */
#include "Common/Code/Utilities/MacStringFunctions.h"

#include <cctype>
#include <cstring>
#include <utility>

char* strrev(char* text)
{
    if (!text)
        return text;
    std::size_t const n = std::strlen(text);
    // Swapping stops at the middle; with an odd length the centre character stays where it is.
    for (std::size_t i = 0; i < n / 2; ++i)
        std::swap(text[i], text[n - 1 - i]);
    return text;
}

char* itoa(int value, char* buffer, int base)
{
    if (!buffer)
        return buffer;
    buffer[0] = '\0';
    if (base < 2 || base > 36)
        return buffer;
    // Unsigned arithmetic keeps the magnitude of the most negative value.
    unsigned int magnitude = value < 0 ? 0u - static_cast<unsigned int>(value) : static_cast<unsigned int>(value);
    std::size_t n = 0;
    // The body runs at least once, so 0 gives "0". Digits come out lowest first, and the sign goes
    // last: -26 in base 16 is stored as "A1-" and reversed to "-1A".
    do
    {
        unsigned int const digit = magnitude % static_cast<unsigned int>(base);
        buffer[n++] = static_cast<char>(digit < 10 ? '0' + digit : 'A' + (digit - 10));
        magnitude /= static_cast<unsigned int>(base);
    } while (magnitude != 0);
    if (value < 0)
        buffer[n++] = '-';
    buffer[n] = '\0';
    return strrev(buffer);
}

int stricmp(char const* a, char const* b)
{
    for (std::size_t i = 0;; ++i)
    {
        // tolower is undefined for negative values other than EOF, so bytes above 127 must pass
        // through unsigned char.
        int const ca = std::tolower(static_cast<unsigned char>(a[i]));
        int const cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca < cb)
            return -1;
        if (ca > cb)
            return 1;
        // The characters are equal here, so one zero means that both texts end.
        if (ca == 0)
            return 0;
    }
}

char* strlwr(char* text)
{
    if (!text)
        return text;
    for (char* p = text; *p; ++p)
        *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    return text;
}
