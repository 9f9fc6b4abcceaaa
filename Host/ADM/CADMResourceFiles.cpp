/*
 * Reads menus, dialogs and icon sizes from a bundle's resources folder into the dialog manager
 * model's structures. The Read methods load a file and hand its text to a parser, while the Parse
 * methods take the text directly. Dialog parsing goes line by line and is strict: a malformed line
 * that it reaches fails the whole request. Callers' outputs are filled only after the source was
 * accepted, so a failed read leaves them as they were.
 */
#include "Host/ADM/CADMResourceFiles.h"

#include "Host/Engine/CUnicode.h"
#include "Platform/Carbon/MenuResources.h"
#include "Platform/Carbon/ResourceText.h"
#include "Platform/ADM/ADMTypes.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string_view>

namespace Host
{

namespace
{

// Each byte is widened before its shift, so the top byte cannot run into a sign bit. The bytes 0,
// 0, 1, 0 give 256.
uint32_t BigEndian32(unsigned char const* bytes)
{
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | uint32_t{bytes[3]};
}

// The answer is always true so that callers can chain it after a read with &&. Old entries are
// cleared only here, once the menu was read.
bool ToEntries(Carbon::SMenuResource const& menu, std::vector<CADMModel::SMenuEntryResource>& entries)
{
    entries.clear();
    for (Carbon::SMenuResourceEntry const& entry : menu.entries)
        entries.push_back({CUnicode::FromUtf8(entry.text), entry.enabled});
    return true;
}

constexpr std::size_t kMaxItems = 256;

// The item types by their names in Dialogs.txt.
char const* ItemType(std::string_view name)
{
    // The keys are views of string literals, which live as long as the program, so the map may
    // keep them.
    static std::map<std::string_view, char const*> const s_types = {
        {"picture", kADMPicturePushButtonType}, {"picturestatic", "ADM Picture Static Type"},
        {"text", kADMTextStaticType},           {"button", kADMTextPushButtonType},
        {"user", kADMUserType},                 {"popup", kADMPopupMenuType},
        {"list", kADMListBoxType},              {"frame", "ADM Frame Type"},
    };
    auto const found = s_types.find(name);
    return found != s_types.end() ? found->second : nullptr;
}

// Reads `count` numbers off the front of the line into values.
bool TakeInts(std::string_view& rest, int32_t* values, int count)
{
    for (int at = 0; at < count; ++at)
    {
        auto const [word, after] = Carbon::CResourceText::Split(rest);
        if (!Carbon::CResourceText::ParseInt(word, values[at]))
            return false;
        rest = after;
    }
    return true;
}

// Checked before narrowing to int16_t, where 40000 would otherwise turn into -25536.
bool InShort(int32_t value)
{
    return value >= -32768 && value <= 32767;
}

// For "3 text 10 20 26 120 0 0 0 Hello" the id is 3, the bounds are 10, 20, 26, 120, the three
// picture IDs are 0 and the text is "Hello".
bool ParseItem(std::string_view rest, CADMModel::SDialogResource& dialog)
{
    int32_t id = 0;
    if (!TakeInts(rest, &id, 1))
        return false;
    auto const [typeName, afterType] = Carbon::CResourceText::Split(rest);
    char const* const type = ItemType(typeName);
    rest = afterType;
    int32_t numbers[7] = {};
    // Only the four bounds must fit 16 bits; the picture IDs keep their full 32 bits.
    if (type == nullptr || !TakeInts(rest, numbers, 7) || !std::all_of(numbers, numbers + 4, InShort))
        return false;
    ADMRect const bounds{static_cast<int16_t>(numbers[0]), static_cast<int16_t>(numbers[1]), static_cast<int16_t>(numbers[2]),
                         static_cast<int16_t>(numbers[3])};
    // The menu button sets bounds only and returns before the item limit, so it never counts
    // towards the 256 items.
    if (id == kADMMenuItemID)
    {
        dialog.menuItemBounds = bounds;
        return true;
    }
    if (dialog.items.size() >= kMaxItems)
        return false;
    CADMModel::SItemResource item;
    item.id = id;
    item.type = type;
    item.bounds = bounds;
    item.pictureID = numbers[4];
    item.disabledPictureID = numbers[5];
    item.rolloverPictureID = numbers[6];
    item.text = CUnicode::FromUtf8(std::string(rest));
    dialog.items.push_back(std::move(item));
    return true;
}

} // namespace

// Trailing slashes are dropped first, so "/a/b" and "/a/b//" both give "/a/b/Contents/Resources/".
// The other methods append file names directly and rely on the final slash.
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

bool CADMResourceFiles::ReadDialog(std::string const& resources, int32_t dialogID, CADMModel::SDialogResource& dialog)
{
    std::string text;
    return Carbon::CResourceText::ReadSmallFile(resources + "Dialogs.txt", text) && ParseDialogs(text, dialogID, dialog);
}

bool CADMResourceFiles::ParseDialogs(std::string const& text, int32_t dialogID, CADMModel::SDialogResource& dialog)
{
    std::istringstream lines(text);
    std::string line;
    bool inDialog = false;
    bool found = false;
    CADMModel::SDialogResource result;
    while (std::getline(lines, line))
    {
        // getline leaves the carriage return of a CRLF line ending, which would otherwise end up
        // in an item's text.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.front() == '#')
            continue;
        auto [keyword, rest] = Carbon::CResourceText::Split(line);
        if (keyword == "dialog")
        {
            int32_t numbers[3] = {};
            // Nothing may follow the three numbers, and width and height must lie in 0 to 32767.
            if (!TakeInts(rest, numbers, 3) || !rest.empty() || numbers[1] < 0 || numbers[2] < 0 || !InShort(numbers[1])
                || !InShort(numbers[2]))
                return false;
            // The next dialog line ends the wanted dialog, so the first match wins and later lines
            // are not checked.
            if (found && inDialog)
                break;
            inDialog = numbers[0] == dialogID;
            if (inDialog)
            {
                result.width = static_cast<int16_t>(numbers[1]);
                result.height = static_cast<int16_t>(numbers[2]);
            }
            found = found || inDialog;
        }
        else if (keyword == "item")
        {
            // Items of other dialogs are still parsed, so that errors in them are noticed, but go
            // into a throwaway. It is new for each line, so the item limit applies to the wanted
            // dialog alone.
            CADMModel::SDialogResource ignored;
            if (!ParseItem(rest, inDialog ? result : ignored))
                return false;
        }
        else
            return false;
    }
    if (!found)
        return false;
    dialog = std::move(result);
    return true;
}

// Needs just the first 24 bytes: the 8-byte signature, the chunk length, "IHDR" at 12, the width
// at 16 and the height at 20. The image itself is not decoded, and a shorter file fails.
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
    // Sides of 1 to 4096 are accepted, which also keeps the casts to int32_t in range.
    if (w == 0 || h == 0 || w > 4096 || h > 4096)
        return false;
    width = static_cast<int32_t>(w);
    height = static_cast<int32_t>(h);
    return true;
}

} // namespace Host
