#pragma once

#include <string>

namespace Kozavir
{

// Conversions between the engine's wide text and PROJ's UTF-8 text.
class CText
{
public:
    static std::string ToUtf8(std::wstring const& text);
    static std::wstring FromUtf8(char const* text);
    static std::wstring FromUtf8(std::string const& text);
};

} // namespace Kozavir
