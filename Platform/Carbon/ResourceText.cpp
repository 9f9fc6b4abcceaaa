/*
 * Small helpers for line-based resource texts: loading a file up to a size limit, parsing a whole
 * number and splitting off the first word.
 */
#include "Platform/Carbon/ResourceText.h"

#include <charconv>
#include <fstream>

namespace Carbon
{

bool CResourceText::ReadSmallFile(std::string const& path, std::string& text)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    text.clear();
    char buffer[4096];
    // The last, partly filled read sets the fail state, so gcount decides whether there are still
    // bytes to append.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0)
    {
        text.append(buffer, static_cast<std::size_t>(file.gcount()));
        if (text.size() > kMaxFileBytes)
            return false;
    }
    return true;
}

bool CResourceText::ParseInt(std::string_view text, int32_t& value)
{
    auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Requiring the end of the text rejects "12x", where parsing stops after 12.
    return error == std::errc() && end == text.data() + text.size();
}

std::pair<std::string_view, std::string_view> CResourceText::Split(std::string_view line)
{
    std::size_t const blank = line.find(' ');
    if (blank == std::string_view::npos)
        return {line, {}};
    return {line.substr(0, blank), line.substr(blank + 1)};
}

} // namespace Carbon
