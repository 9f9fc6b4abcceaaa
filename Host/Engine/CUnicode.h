#pragma once

#include <string>

namespace Host
{

// Conversions between the editor's 8-bit text (UTF-8) and its Unicode strings (UTF-16).
class CUnicode
{
public:
    // Bytes that are not part of a well-formed UTF-8 sequence are read as ISO 8859-1.
    static std::u16string FromUtf8(std::string const& text);
    // Unpaired surrogates become U+FFFD.
    static std::string ToUtf8(std::u16string const& text);
};

} // namespace Host
