#pragma once

#include "Host/Engine/CDescriptor.h"
#include "Host/Engine/CHostEngine.h"
#include "Host/Window/IWindowQuestions.h"
#include "Platform/CarbonUI/CarbonEvents.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Host::Window
{

// The editor's own menus besides Edit: File, Image, Select, Layer and Window, in the menu bar of
// the window model, and their command handler, installed on the application before any plug-in's
// (so it is the last one a command reaches). Each item plays the editor's event with the
// descriptor a script step gives for it (its keys in the order a script's JSON gives them), on the
// active document; items that need a size or a file ask the person first. Before a menu shows, its items are enabled as the editor enables them.
class CWindowCommands
{
public:
    // One item of the editor's menus.
    struct SItem
    {
        char const* menu;
        char const* text;
        MenuCommand command;
        // The Qt menu begins a new group (a separator) before this item.
        bool groupStart = false;
    };

    // What an item plays: the event and its descriptor (none: played without one).
    struct SPlay
    {
        PIFourCC event = 0;
        std::optional<CDescriptor> descriptor;
    };

    CWindowCommands(CHostEngine& engine, IWindowQuestions& questions);
    ~CWindowCommands();
    CWindowCommands(CWindowCommands const&) = delete;
    CWindowCommands& operator=(CWindowCommands const&) = delete;

    static std::vector<SItem> const& Items();
    // A plug-in of the bundle in the menu at the path of titles ("File>Automate": submenus are made
    // as needed); a pick runs it. An item that needs a document is greyed without one.
    void AddPluginItem(std::string const& menuPath, std::string const& text, bool needsDocument, std::function<PIResult()> run);
    // The Qt menu starts a new group before the item of that menu.
    static bool StartsGroup(std::string const& menu, std::string const& text);

    // What the item plays on the editor's current state; none when it plays nothing (Quit, the
    // Window items) or the person cancelled the question.
    std::optional<SPlay> PlayOf(MenuCommand command);
    // Enables the items of the editor's menus (Edit included) as the active document allows.
    void UpdateEnabled();
    // The last item's result, and the commands that are not events but the window's (Quit, the
    // docks), which it hands to the window.
    PIResult LastResult() const { return m_lastResult; }
    using WindowCommand = std::function<void(MenuCommand command)>;
    void SetWindowCommandHandler(WindowCommand handler) { m_windowCommand = std::move(handler); }

    // Commands the window performs itself.
    enum : MenuCommand
    {
        kQuit = 'quit',
        kShowHistory = 'whst',
        kShowLayers = 'wlyr'
    };

    // The descriptor a close of the document gives: none for the active one (as a script closes
    // it), else the document named by its ID.
    static std::optional<CDescriptor> CloseDescriptor(CHostEngine& engine, int32_t documentID);
    // File > Save of that document, made active first: a document never saved asks for its file.
    // kPIUserCanceled when the person cancelled that question.
    PIResult SaveDocument(int32_t documentID);
    IWindowQuestions& Questions() const { return m_questions; }
    // A rectangle selection of the active document, right and bottom exclusive.
    static CDescriptor SelectRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // A History entry at the 1-based palette index (snapshots first) chosen.
    static CDescriptor SelectHistoryEntry(CHostEngine& engine, std::size_t index);

private:
    static OSStatus OnCommand(EventHandlerCallRef call, EventRef event, void* data);
    OSStatus Perform(MenuCommand command);
    bool IsEnabled(MenuCommand command) const;

    struct SPluginItem
    {
        MenuCommand command;
        MenuRef menu;
        MenuItemIndex index;
        bool needsDocument;
        std::function<PIResult()> run;
    };

    CHostEngine& m_engine;
    IWindowQuestions& m_questions;
    std::vector<SPluginItem> m_pluginItems;
    EventHandlerRef m_handler = nullptr;
    PIResult m_lastResult = 0;
    WindowCommand m_windowCommand;
};

} // namespace Host::Window
