/*
 * Converts between UTF-8 and UTF-16 without ever failing: input that isn't well formed is replaced
 * piece by piece and the rest is still converted. DecodeSequence makes the decision for FromUtf8,
 * its 0 meaning that the byte at hand is taken alone. Malformed text therefore doesn't come back
 * unchanged: a lone byte E9 becomes U+00E9, which ToUtf8 writes as C3 A9.
 */
#include "Host/Engine/CUnicode.h"

namespace Host
{

namespace
{

// Length of the well-formed UTF-8 sequence at text[i] and its code point; 0 when there is none.
std::size_t DecodeSequence(std::string const& text, std::size_t i, char32_t& code)
{
    auto const byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char const lead = byte(i);
    std::size_t length;
    char32_t minimum;
    if (lead < 0x80)
    {
        code = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0)
    {
        length = 2;
        code = lead & 0x1F;
        minimum = 0x80;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        length = 3;
        code = lead & 0x0F;
        minimum = 0x800;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        length = 4;
        code = lead & 0x07;
        minimum = 0x10000;
    }
    else
        return 0;
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k)
    {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // The minimum refuses overlong forms: C0 80 decodes to 0, which is below 0x80. Surrogates are
    // refused because they are halves of a UTF-16 pair, not characters, and 0x10FFFF is the
    // highest code point.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

std::u16string CUnicode::FromUtf8(std::string const& text)
{
    std::u16string result;
    std::size_t i = 0;
    while (i < text.size())
    {
        char32_t code = 0;
        std::size_t const length = DecodeSequence(text, i, code);
        if (length == 0)
        {
            // Moves on by one byte only, so the bytes after a bad lead get their own chance: E9 41
            // gives U+00E9 and then 'A'.
            result += static_cast<char16_t>(static_cast<unsigned char>(text[i]));
            ++i;
            continue;
        }
        if (code >= 0x10000)
        {
            // The 20 bits left after the subtraction are split into two halves of 10. U+1F600
            // leaves 0xF600, giving 0xD83D and 0xDE00.
            code -= 0x10000;
            result += static_cast<char16_t>(0xD800 + (code >> 10));
            result += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        }
        else
            result += static_cast<char16_t>(code);
        i += length;
    }
    return result;
}

std::string CUnicode::ToUtf8(std::u16string const& text)
{
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        char32_t code = text[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
        {
            // The reverse of the split in FromUtf8: 0xD83D and 0xDE00 give 0x10000 + 0xF400 +
            // 0x200 = 0x1F600. The extra step of i keeps the low half from being read again as
            // unpaired.
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        else if (code >= 0xD800 && code <= 0xDFFF)
            code = 0xFFFD;

        if (code < 0x80)
            result += static_cast<char>(code);
        else if (code < 0x800)
        {
            result += static_cast<char>(0xC0 | (code >> 6));
            result += static_cast<char>(0x80 | (code & 0x3F));
        }
        else if (code < 0x10000)
        {
            result += static_cast<char>(0xE0 | (code >> 12));
            result += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            result += static_cast<char>(0x80 | (code & 0x3F));
        }
        else
        {
            result += static_cast<char>(0xF0 | (code >> 18));
            result += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            result += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            result += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return result;
}

} // namespace Host
