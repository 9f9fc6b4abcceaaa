#pragma once

#include "Common/Code/General/CString.h"

#include <functional>

class QWidget;

namespace ORV
{

namespace Core::Events
{
class CRequestEvent;
}

// What each pick of the main palette runs at idle time: a command plug-in's request built from its
// dialog, or an operation of the menu launcher. Command plug-ins join the table when the bundle
// lists its singletons; a command whose plug-in is not in the bundle is refused with a message.
class CPalettePicks
{
public:
    CPalettePicks() = delete;

    // A new request from the command's dialog, the caller's; null when the user cancelled.
    using CommandRequest = std::function<Core::Events::CRequestEvent*(QWidget* parent)>;
    using Operation = long (*)();

    enum class EKind
    {
        eCommand,
        // A launcher operation that runs with the editor's menu bar modal and a parent window.
        eGuardedOperation,
        // A launcher operation that holds the editor's state itself (the History-bound commands).
        eOperation
    };

    struct SPick
    {
        unsigned long id;
        char const* name;
        EKind kind;
        Operation operation;
    };

    // The row of the pick; null for an id the table does not hold.
    static SPick const* Find(unsigned long id);
    // The command's request, or null when its plug-in is not in the bundle.
    static CommandRequest const* FindCommand(unsigned long id);
    static void RegisterCommand(unsigned long id, CommandRequest request);
    // A row's operation; the mosaic's is set by the bundle that has it.
    static void RegisterOperation(unsigned long id, Operation operation);

    // The request of a command plug-in singleton, made first if needed, once its conditions hold.
    template <class Plugin> static CommandRequest RequestOf()
    {
        return [](QWidget* parent) {
            Plugin* const plugin = Plugin::Create();
            plugin->VerifyConditions();
            return plugin->CreateEventFromGUI(parent, nullptr);
        };
    }

    // "The command %1 is not available."
    static Common::CString UnavailableText(char const* name);
};

} // namespace ORV
