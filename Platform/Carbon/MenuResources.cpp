#include "Platform/Carbon/MenuResources.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <string_view>

namespace Carbon
{

namespace
{

constexpr std::size_t kMaxMenuFileBytes = 1024 * 1024;
constexpr std::size_t kMaxEntries = 256;

bool ReadSmallFile(std::string const& path, std::string& text)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    text.clear();
    char buffer[4096];
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0)
    {
        text.append(buffer, static_cast<std::size_t>(file.gcount()));
        if (text.size() > kMaxMenuFileBytes)
            return false;
    }
    return true;
}

bool ParseInt(std::string_view text, int32_t& value)
{
    auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Splits "word rest of line" at the first blank.
std::pair<std::string_view, std::string_view> Split(std::string_view line)
{
    std::size_t const blank = line.find(' ');
    if (blank == std::string_view::npos)
        return {line, {}};
    return {line.substr(0, blank), line.substr(blank + 1)};
}

} // namespace

bool CMenuResources::Read(std::string const& folder, int32_t menuID, SMenuResource& menu)
{
    std::string text;
    return ReadSmallFile(folder + kFileName, text) && Parse(text, menuID, menu);
}

bool CMenuResources::Parse(std::string const& text, int32_t menuID, SMenuResource& menu)
{
    std::istringstream lines(text);
    std::string line;
    bool inMenu = false;
    bool found = false;
    SMenuResource result;
    while (std::getline(lines, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.front() == '#')
            continue;
        auto const [keyword, rest] = Split(line);
        if (keyword == "menu")
        {
            auto const [idText, title] = Split(rest);
            int32_t id = 0;
            if (!ParseInt(idText, id))
                return false;
            if (found && inMenu)
                break;
            inMenu = id == menuID;
            if (inMenu)
                result.title = std::string(title);
            found = found || inMenu;
        }
        else if (keyword == "entry")
        {
            auto const [flag, entryText] = Split(rest);
            if (flag != "0" && flag != "1")
                return false;
            if (!inMenu)
                continue;
            if (result.entries.size() >= kMaxEntries)
                return false;
            result.entries.push_back({std::string(entryText), flag == "1"});
        }
        else
            return false;
    }
    if (!found)
        return false;
    menu = std::move(result);
    return true;
}

} // namespace Carbon
