/*
 * Adds the Edit menu to the shared menu model and turns its commands into 'slct' events that step
 * through History. The constructor installs OnCommand on the application target, and from then on
 * a pick runs from Pick through DeliverCommand to OnCommand and Perform. The engine's answer comes
 * back through m_lastResult, because an event handler can return only an OSStatus. Keystroke runs
 * the same path between a raw key down and a raw key up.
 */
#include "Host/Editor/CEditorCommands.h"

#include "Host/Documents/CHostDocuments.h"
#include "Host/Engine/CDescriptor.h"
#include "Host/Engine/CReference.h"
#include "Host/Engine/CValue.h"
#include "Platform/CarbonUI/CMenuModel.h"
#include "Platform/Photoshop/PICodes.h"

#include <cctype>

namespace Host
{

namespace
{

constexpr MenuID kEditMenuID = 3;

struct EditItem
{
    char const* text;
    MenuCommand command;
};

constexpr EditItem kEditItems[] = {
    {"Undo", kHICommandUndo},
    {"Redo", kHICommandRedo},
    {"Step Forward", CEditorCommands::kStepForward},
    {"Step Backward", CEditorCommands::kStepBackward},
};

// A menu bar with the Edit menu, unless it has one already.
void AddEditMenu()
{
    CarbonUI::CMenuModel& menus = CarbonUI::CMenuModel::Instance();
    // The menu model is a singleton that outlives this object, so without this test a second
    // instance would append another Edit menu. The first item stands for the whole menu.
    if (menus.FindItem("Edit", kEditItems[0].text, nullptr) != 0)
        return;
    MenuRef bar = menus.RootMenu();
    if (bar == nullptr)
    {
        bar = menus.NewMenu("", 0);
        menus.SetRootMenu(bar);
    }
    MenuRef const edit = menus.NewMenu("Edit", kEditMenuID);
    for (EditItem const& item : kEditItems)
        menus.AppendItem(edit, item.text, item.command);
    menus.SetSubmenu(bar, menus.AppendItem(bar, "Edit"), edit);
}

bool LastStateIsCurrent(CHostEngine& engine)
{
    CHostDocument const* const document = engine.Documents().Active();
    // CurrentIndex counts from one: with three states this holds at index 3 and fails at index 2.
    // Having no document counts as being at the last state, so Cmd+Z then means "Undo".
    return document == nullptr || document->history.CurrentIndex() == document->history.Count();
}

} // namespace

CEditorCommands::CEditorCommands(CHostEngine& engine) : m_engine(engine)
{
    AddEditMenu();
    EventTypeSpec const command{kEventClassCommand, kEventCommandProcess};
    // The handler keeps `this` as its user data, so the destructor has to remove it before the
    // pointer dangles.
    InstallEventHandler(GetApplicationEventTarget(), OnCommand, 1, &command, this, &m_handler);
}

CEditorCommands::~CEditorCommands()
{
    if (m_handler != nullptr)
        RemoveEventHandler(m_handler);
}

bool CEditorCommands::Pick(std::string const& menu, std::string const& item, PIResult& code, std::string& error)
{
    MenuRef found = nullptr;
    MenuItemIndex const index = CarbonUI::CMenuModel::Instance().FindItem(menu, item, &found);
    if (index == 0)
    {
        error = "the menu bar has no item \"" + item + "\" in a menu \"" + menu + "\"";
        return false;
    }
    // A handler that sees the command first may consume it, and Perform then never runs. Without
    // the reset, the answer to an earlier pick would be reported.
    m_lastResult = 0;
    CarbonUI::CMenuModel::Instance().DeliverCommand(found, index);
    code = m_lastResult;
    return true;
}

std::string CEditorCommands::ItemForKey(char character, UInt32 modifiers) const
{
    // With Shift held the character may arrive as 'Z', hence tolower. The cast keeps a negative
    // char out of it, which would be undefined behaviour.
    if (std::tolower(static_cast<unsigned char>(character)) != 'z' || (modifiers & cmdKey) == 0)
        return std::string();
    // Shift is tested before Option, so Shift+Option+Cmd+Z steps forward.
    if ((modifiers & shiftKey) != 0)
        return "Step Forward";
    if ((modifiers & optionKey) != 0)
        return "Step Backward";
    // This makes Cmd+Z a toggle: at state 5 of 5 it undoes to 4, and the next press finds 4 and
    // redoes to 5.
    return LastStateIsCurrent(m_engine) ? "Undo" : "Redo";
}

OSStatus CEditorCommands::SendKey(WindowRef window, UInt32 kind, char character, UInt32 modifiers)
{
    EventRef event = nullptr;
    CreateEvent(nullptr, kEventClassKeyboard, kind, 0, 0, &event);
    SetEventParameter(event, kEventParamKeyMacCharCodes, typeChar, sizeof character, &character);
    SetEventParameter(event, kEventParamKeyModifiers, typeUInt32, sizeof modifiers, &modifiers);
    OSStatus const result = SendEventToEventTarget(event, GetWindowEventTarget(window));
    ReleaseEvent(event);
    return result;
}

bool CEditorCommands::Keystroke(WindowRef window, char character, UInt32 modifiers, std::string& item, PIResult& code, std::string& error)
{
    // Which command the keystroke stands for is decided before the key reaches the window.
    item = ItemForKey(character, modifiers);
    SendKey(window, kEventRawKeyDown, character, modifiers);
    if (!item.empty() && !Pick("Edit", item, code, error))
        return false;
    SendKey(window, kEventRawKeyUp, character, modifiers);
    return true;
}

OSStatus CEditorCommands::OnCommand(EventHandlerCallRef, EventRef event, void* data)
{
    HICommand command{};
    if (GetEventParameter(event, kEventParamDirectObject, typeHICommand, nullptr, sizeof command, nullptr, &command) != noErr)
        return eventNotHandledErr;
    return static_cast<CEditorCommands*>(data)->Perform(command.commandID);
}

OSStatus CEditorCommands::Perform(MenuCommand command)
{
    PIFourCC step = 0;
    if (command == kHICommandUndo || command == kStepBackward)
        step = 'Prvs';
    else if (command == kHICommandRedo || command == kStepForward)
        step = 'Nxt ';
    else
        return eventNotHandledErr;
    CReference state;
    state.Append(CReference::Part::Enumerated('HstS', kPIEnumOrdinal, step));
    CDescriptor descriptor;
    descriptor.Put('null', CValue::Reference(state));
    m_lastResult = m_engine.Play('slct', &descriptor, kPIDialogSilent);
    // The command counts as handled even when Play fails; the failure travels in m_lastResult.
    return noErr;
}

} // namespace Host
