#pragma once

// The menu resources of a resource folder, in our own text format "Menus.txt": menus as lines
// "menu ID NAME", each followed by its entries "entry 1 TEXT" (1 enabled, 0 disabled; TEXT "-" is a
// separator), UTF-8; "#" starts a comment line. Read by the Menu Manager (GetMenu) and by the
// editor's dialog manager.

#include <cstdint>
#include <string>
#include <vector>

namespace Carbon
{

struct SMenuResourceEntry
{
    std::string text; // UTF-8
    bool enabled = true;
};

struct SMenuResource
{
    std::string title;
    std::vector<SMenuResourceEntry> entries;
};

class CMenuResources
{
public:
    static constexpr char const* kFileName = "Menus.txt";

    // Menu `menuID` of the folder's file; false when the file or the menu is not there or the file is
    // malformed or too large.
    static bool Read(std::string const& folder, int32_t menuID, SMenuResource& menu);
    static bool Parse(std::string const& text, int32_t menuID, SMenuResource& menu);
};

} // namespace Carbon
