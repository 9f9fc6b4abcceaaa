#include "Host/ADM/CADMResourceFiles.h"

#include "Host/Engine/CUnicode.h"
#include "Platform/Carbon/MenuResources.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

namespace Host
{

namespace
{

uint32_t BigEndian32(unsigned char const* bytes)
{
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | uint32_t{bytes[3]};
}

bool ToEntries(Carbon::SMenuResource const& menu, std::vector<CADMModel::SMenuEntryResource>& entries)
{
    entries.clear();
    for (Carbon::SMenuResourceEntry const& entry : menu.entries)
        entries.push_back({CUnicode::FromUtf8(entry.text), entry.enabled});
    return true;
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
    Carbon::SMenuResource menu;
    return Carbon::CMenuResources::Read(resources, menuID, menu) && ToEntries(menu, entries);
}

bool CADMResourceFiles::ParseMenus(std::string const& text, int32_t menuID, std::vector<CADMModel::SMenuEntryResource>& entries)
{
    Carbon::SMenuResource menu;
    return Carbon::CMenuResources::Parse(text, menuID, menu) && ToEntries(menu, entries);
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
