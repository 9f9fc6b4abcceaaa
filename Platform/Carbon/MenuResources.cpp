/*
 * Finds one menu in the text of a folder's menu file and builds its title and entries. Read loads
 * the whole text through CResourceText and hands it to Parse, which walks it line by line and
 * remembers whether the current lines belong to the wanted menu. The caller's record is written
 * only on success.
 */
#include "Platform/Carbon/MenuResources.h"

#include "Platform/Carbon/ResourceText.h"

#include <sstream>
#include <string_view>

namespace Carbon
{

namespace
{

constexpr std::size_t kMaxEntries = 256;

} // namespace

bool CMenuResources::Read(std::string const& folder, int32_t menuID, SMenuResource& menu)
{
    std::string text;
    return CResourceText::ReadSmallFile(folder + kFileName, text) && Parse(text, menuID, menu);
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
        auto const [keyword, rest] = CResourceText::Split(line);
        if (keyword == "menu")
        {
            auto const [idText, title] = CResourceText::Split(rest);
            int32_t id = 0;
            if (!CResourceText::ParseInt(idText, id))
                return false;
            // The next menu line ends the wanted menu, so later lines go unchecked and the first
            // of two menus with the same ID wins. The number on this closing line must still
            // parse.
            if (found && inMenu)
                break;
            inMenu = id == menuID;
            if (inMenu)
                result.title = std::string(title);
            found = found || inMenu;
        }
        else if (keyword == "entry")
        {
            auto const [flag, entryText] = CResourceText::Split(rest);
            if (flag != "0" && flag != "1")
                return false;
            // Entries of other menus are dropped only after their flag was checked, so a bad flag
            // ahead of the wanted menu fails the whole read.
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
