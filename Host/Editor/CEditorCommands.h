#pragma once

#include "Host/Engine/CHostEngine.h"
#include "Platform/CarbonUI/CarbonEvents.h"

#include <string>

namespace Host
{

// The editor's Edit menu and its command handler. The menu bar gets an Edit menu (ID 3: "Undo",
// "Redo", "Step Forward", "Step Backward"); the handler, installed on the application before any
// plug-in's, is the last one a command event reaches, and it walks the active document's History
// the way the History palette does ('slct' of the previous or next state). A menu pick is sent as
// a command event to the picked menu, from where it goes on to the application, so the handlers
// plug-ins installed on the menu or the application see it first.
class CEditorCommands
{
public:
    enum : MenuCommand
    {
        kStepForward = 'stpf',
        kStepBackward = 'stpb'
    };

    explicit CEditorCommands(CHostEngine& engine);
    // Takes the handler away; the menus stay with the menu model.
    ~CEditorCommands();
    CEditorCommands(CEditorCommands const&) = delete;
    CEditorCommands& operator=(CEditorCommands const&) = delete;

    // Picks the item of the titled menu of the menu bar. False, with the reason, when the menu bar
    // has no such item; else `code` is the editor's answer to the command (0 when no handler
    // performed it).
    bool Pick(std::string const& menu, std::string const& item, PIResult& code, std::string& error);
    // The Edit item a keystroke stands for, or empty: Cmd+Z undoes the last state, or redoes when
    // the last state was undone; Shift+Cmd+Z steps forward, Option+Cmd+Z backward.
    std::string ItemForKey(char character, UInt32 modifiers) const;
    // A keystroke in the window as the editor delivers it: the raw key down to the window, the Edit
    // command it stands for (its item in `item`, empty for none), the raw key up. False, with the
    // reason, when that command could not be picked; `code` is the command's answer.
    bool Keystroke(WindowRef window, char character, UInt32 modifiers, std::string& item, PIResult& code, std::string& error);

private:
    static OSStatus SendKey(WindowRef window, UInt32 kind, char character, UInt32 modifiers);
    static OSStatus OnCommand(EventHandlerCallRef call, EventRef event, void* data);
    // eventNotHandledErr for a command that is not the editor's.
    OSStatus Perform(MenuCommand command);

    CHostEngine& m_engine;
    EventHandlerRef m_handler = nullptr;
    PIResult m_lastResult = 0;
};

} // namespace Host
