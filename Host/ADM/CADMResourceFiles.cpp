#include "Host/ADM/CADMResourceFiles.h"

#include "Host/Engine/CUnicode.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>

namespace Host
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

uint32_t BigEndian32(unsigned char const* bytes)
{
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | uint32_t{bytes[3]};
}

} // namespace

std::string CADMResourceFiles::BundleResources(std::string const& bundlePath)
{
    std::string folder = bundlePath;
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    return folder + "/Contents/Resources/";
}

bool CADMResourceFiles::ReadMenu(std::string const& resources, int32_t menuID, std::vector<CADMModel::SMenuEntryResource>& entries)
{
    std::string text;
    return ReadSmallFile(resources + "Menus.txt", text) && ParseMenus(text, menuID, entries);
}

bool CADMResourceFiles::ParseMenus(std::string const& text, int32_t menuID, std::vector<CADMModel::SMenuEntryResource>& entries)
{
    std::istringstream lines(text);
    std::string line;
    bool inMenu = false;
    bool found = false;
    std::vector<CADMModel::SMenuEntryResource> result;
    while (std::getline(lines, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.front() == '#')
            continue;
        auto const [keyword, rest] = Split(line);
        if (keyword == "menu")
        {
            int32_t id = 0;
            if (!ParseInt(Split(rest).first, id))
                return false;
            if (found && inMenu)
                break;
            inMenu = id == menuID;
            found = found || inMenu;
        }
        else if (keyword == "entry")
        {
            auto const [flag, entryText] = Split(rest);
            if (flag != "0" && flag != "1")
                return false;
            if (!inMenu)
                continue;
            if (result.size() >= kMaxEntries)
                return false;
            result.push_back({CUnicode::FromUtf8(std::string(entryText)), flag == "1"});
        }
        else
            return false;
    }
    if (!found)
        return false;
    entries = std::move(result);
    return true;
}

bool CADMResourceFiles::ReadIconSize(std::string const& resources, int32_t iconID, int32_t& width, int32_t& height)
{
    std::ifstream file(resources + "ICON/" + std::to_string(iconID) + ".png", std::ios::binary);
    std::array<unsigned char, 24> header{};
    if (!file || !file.read(reinterpret_cast<char*>(header.data()), header.size()))
        return false;
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!std::equal(std::begin(kSignature), std::end(kSignature), header.begin()) || std::string_view(reinterpret_cast<char const*>(&header[12]), 4) != "IHDR")
        return false;
    uint32_t const w = BigEndian32(&header[16]);
    uint32_t const h = BigEndian32(&header[20]);
    if (w == 0 || h == 0 || w > 4096 || h > 4096)
        return false;
    width = static_cast<int32_t>(w);
    height = static_cast<int32_t>(h);
    return true;
}

} // namespace Host
