#pragma once

// Reading the bundle's resource files of our own text formats (Menus.txt, Dialogs.txt).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace Carbon
{

class CResourceText
{
public:
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

    // False when the file is missing or larger than kMaxFileBytes.
    static bool ReadSmallFile(std::string const& path, std::string& text);
    // The whole text is a decimal number that fits.
    static bool ParseInt(std::string_view text, int32_t& value);
    // Splits "word rest of line" at the first blank.
    static std::pair<std::string_view, std::string_view> Split(std::string_view line);
};

} // namespace Carbon
