/*
 * Plays script steps against the product's palette: listing it, clicking an item or choosing from
 * its menu. Play() looks the palette up afresh for each step, then picks the action by the shape
 * of the step's value. A menu choice goes first through a simulated mouse press on the menu
 * button, and falls back to the dialog manager's own menu when nothing pops up. The outcome is put
 * into the description, which also says when a click or choice had no effect.
 */
#include "Host/Program/CPaletteSteps.h"

#include "Host/ADM/CADMModel.h"
#include "Host/Engine/CHostEngine.h"
#include "Host/Engine/CUnicode.h"
#include "Platform/CarbonUI/CMenuModel.h"
#include "Platform/CarbonUI/CarbonEvents.h"
#include "Platform/CarbonUI/CarbonWindows.h"

#include <cmath>

namespace Host::Program
{

namespace
{

std::string Quoted(std::u16string const& text)
{
    return "\"" + CUnicode::ToUtf8(text) + "\"";
}

// An enabled item 5 with text "Run" and a switched-off tip "Start" gives: item 5: "Run" tip
// "Start" (off) enabled. Hidden state and picture number appear only when they apply.
std::string ItemLine(_Opaque_ADMItem const& item)
{
    std::string line = "  item " + std::to_string(item.id) + ": " + Quoted(item.text);
    if (!item.tip.empty())
        line += " tip " + Quoted(item.tip) + (item.tipEnabled ? "" : " (off)");
    line += item.enabled ? " enabled" : " disabled";
    if (!item.visible)
        line += " hidden";
    if (item.picture.id != 0)
        line += " picture " + std::to_string(item.picture.id);
    return line;
}

std::string Listing(_Opaque_ADMDialog const& palette)
{
    std::string text = "palette";
    for (auto const& item : palette.items)
        text += "\n" + ItemLine(*item);
    // Entries are listed under their id, whereas a menu step chooses by position.
    if (palette.menuItem && palette.menuItem->list)
        for (auto const& entry : palette.menuItem->list->entries)
            text += "\n  menu " + std::to_string(entry->id) + ": "
                    + (entry->separator ? std::string("-") : Quoted(entry->text) + (entry->enabled ? " enabled" : " disabled"));
    return text;
}

bool IsSeparator(_Opaque_ADMDialog const& palette, int32_t position)
{
    // Positions count from 1, so position 3 reads entries[2]. Refusing values below 1 first keeps
    // a negative number from becoming a huge index in the cast below.
    if (!palette.menuItem || !palette.menuItem->list || position < 1)
        return false;
    auto const& entries = palette.menuItem->list->entries;
    return static_cast<std::size_t>(position) <= entries.size() && entries[position - 1u]->separator;
}

// The user clicks the palette's menu button and chooses the entry in the menu that pops up. False,
// with nothing chosen, when no menu popped up (the palette shows none of its own).
bool ChooseFromPopUp(CADMModel& adm, _Opaque_ADMDialog const& palette, int32_t position, bool& popped)
{
    popped = false;
    if (!palette.menuItem || palette.window == nullptr)
        return false;
    CarbonUI::CMenuModel& menus = CarbonUI::CMenuModel::Instance();
    // The model keeps a list of pop-ups; its growth across the click is what shows that a menu
    // appeared.
    std::size_t const before = menus.PopUps().size();
    ADMRect const button = adm.ItemScreenRect(*palette.menuItem);
    // The middle of the button, vertical coordinate first as Point has it: top 10 and bottom 30
    // give 20.
    Point const location{static_cast<short>(button.top + (button.bottom - button.top) / 2),
                         static_cast<short>(button.left + (button.right - button.left) / 2)};
    SelectWindow(palette.window);
    // The choice must be set before the event is sent, because the menu pops up and is answered
    // while the event is being handled.
    menus.SetPopUpChoice(static_cast<MenuItemIndex>(position));
    EventRef event = nullptr;
    if (CreateEvent(nullptr, kEventClassMouse, kEventMouseDown, 0.0, 0, &event) == noErr)
    {
        SetEventParameter(event, kEventParamMouseLocation, typeQDPoint, sizeof location, &location);
        SendEventToEventTarget(event, GetWindowEventTarget(palette.window));
        ReleaseEvent(event);
    }
    // Clears the choice so that it cannot answer a later pop-up.
    menus.SetPopUpChoice(0);
    popped = menus.PopUps().size() > before;
    // A menu that popped up without a choice returns false but leaves popped true, so the caller
    // does not try the other menu.
    return popped && menus.PopUps().back().chosen != 0;
}

bool WholeNumber(QJsonValue const& value, int32_t& number)
{
    double const given = value.toDouble();
    if (!value.isDouble() || std::floor(given) != given || std::fabs(given) >= 2147483648.0)
        return false;
    number = static_cast<int32_t>(given);
    return true;
}

} // namespace

bool CPaletteSteps::Play(QJsonObject const& step, std::string& description, PIResult& code)
{
    CADMModel& adm = m_engine.ADM();
    ADMDialogRef const palette = adm.FindDialogByID(kPaletteDialogID);
    _Opaque_ADMDialog const* const live = adm.FindDialog(palette);
    if (live == nullptr)
    {
        description = "the product shows no palette";
        return false;
    }
    QJsonValue const what = step.value("palette");
    // From here on the code stays at no error; a step that cannot be played is told by the return
    // value and the description.
    code = kPINoError;
    if (what.isString() && what.toString() == "show")
    {
        description = Listing(*live);
        return true;
    }
    QJsonObject const action = what.toObject();
    int32_t number = 0;
    // Exactly one key is accepted, so an object with both "click" and "menu" ends at the usage
    // text below.
    if (what.isObject() && action.size() == 1 && action.contains("click") && WholeNumber(action.value("click"), number))
    {
        ADMItemRef const item = adm.FindItemByID(palette, number);
        if (item == nullptr)
        {
            description = "the palette has no item " + std::to_string(number);
            return false;
        }
        // The enabled test comes first, so a disabled item is not clicked. The step still counts
        // as played.
        bool const clicked = adm.FindItem(item)->enabled && adm.ClickItem(item);
        description = "palette click " + std::to_string(number) + (clicked ? "" : " (no click: the item is disabled)");
        return true;
    }
    if (what.isObject() && action.size() == 1 && action.contains("menu") && WholeNumber(action.value("menu"), number))
    {
        bool const separator = IsSeparator(*live, number);
        bool popped = false;
        // A separator or a number below 1 opens no menu at all; popped then stays false and the
        // fallback refuses it by the same test.
        bool picked = number >= 1 && !separator && ChooseFromPopUp(adm, *live, number, popped);
        // Without a pop-up the dialog manager's own menu takes the choice.
        if (!popped)
            picked = number >= 1 && !separator && adm.PickMenuEntry(palette, number - 1);
        description = "palette menu " + std::to_string(number) + (picked ? "" : " (nothing picked)");
        return true;
    }
    description = "\"palette\" is \"show\", {\"click\": ITEM} or {\"menu\": ID}";
    return false;
}

} // namespace Host::Program
