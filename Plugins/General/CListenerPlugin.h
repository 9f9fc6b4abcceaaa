#pragma once

#include "Common/Code/Events/CDialogEventHandler.h"
#include "Common/Code/General/CSingleton.h"
#include "Core/Events/CApplicationEventHandler.h"
#include "Core/General/CPSAutoPlugin.h"

#include <cstdint>

struct _ADsc;

namespace ORV::Core::Events
{
class CRequestEvent;
}

namespace ORV
{

// The handler interfaces of the product events carry their own event-handler bases, never
// registered: the object is registered once, through the framework's virtual base.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winaccessible-base"
// The Listener ('HLal', "Listener"), the automation plug-in the editor starts with itself: its
// start-up sets the product up and registers the notifiers through which the product hears every
// editor event and the editor's idle calls; its shut-down removes them and cleans up.
// It also owns the main palette: made at start-up, deleted at shut-down.
class CListenerPlugin : public Core::CPSAutoPlugin,
                       public Common::Events::Dialog::CDialogEventHandler,
                       public Common::CSingleton<CListenerPlugin>,
                       public Core::Events::CApplicationEventHandler
{
public:
    CListenerPlugin();
    ~CListenerPlugin() override;

    bool OnStartup(SPBasicSuite* basic) override;
    void OnShutdown(SPBasicSuite* basic) override;
    // Shows the main palette; -128, so the editor records nothing.
    int32_t HandleUserAction(PIActionParameters* parameters) override;
    // The enumerated 'ALkC' of a descriptor the Listener was played with; 'null' and 'null' without
    // a descriptor or that key.
    static void GetCommand(_ADsc* descriptor, uint32_t& type, uint32_t& value);

    // Makes the main palette when there is none; deletes it.
    void OnAddDialogs() override;
    void OnRemoveDialogs() override;

    // The notifier of every editor event, and the notifier of the editor's idle calls. Nothing they
    // throw reaches the editor.
    static void HandleEvent(uint32_t eventID, _ADsc* descriptor, int32_t playOptions, void* data);
    static void HandleIdleEvent(uint32_t eventID, _ADsc* descriptor, int32_t playOptions, void* data);

    void OnIdleEvent() override;

    // Both notifiers are registered.
    bool AreNotifiersRegistered() const { return m_allNotifierAdded && m_idleNotifierAdded; }
    // A menu command of the editor was chosen and no editor event has followed yet.
    void SetMenuSelectedPending() { m_menuSelectedPending = true; }

    // Completes the product side of the commands that ran inside a History state of the editor
    // (tiling, the GCP dialog) once their document is current again.
    static void UpdateAfterORVCommand();
    // Runs the pick the main palette holds: a command's request from its dialog, sent once the
    // dialog is gone, or a menu-launcher operation. Errors reach the caller.
    static void RunPalettePick();

    static inline bool m_isNotifyEventProcessed = false;

private:
    void AddNotifiers();
    // Removes each notifier that was added, also when removing another one fails.
    void RemoveNotifiers();
    // False for an event that arrives while a movable modal window has the focus (image size
    // excepted); a floating window's focus goes to the front document window.
    static bool AcceptsWhileFocused(uint32_t eventID);
    void OnHostEvent(uint32_t eventID, _ADsc* descriptor);
    void OnNotifyEvent(_ADsc* descriptor);
    static void MarkHostReady();
    // Common preference 40: scripts and actions are followed; on when it was never set.
    static bool IsScriptingSupportOn();
    void CloseAllDocuments();
    // While the front document window is collapsed, the top document window that is not collapsed
    // becomes the editor's current document and the idle call does nothing else; false otherwise.
    static bool FollowCollapsedFrontWindow();
    // Shows the welcome tip while common key 39 asks for it.
    static void OfferWelcome();
    // The palette's own window takes no clicks while a pick runs.
    static void EnablePaletteWindow(bool enable);
    // The request of the pick, made with the editor's menu bar modal and a parent window; null
    // when none is to be sent.
    static Core::Events::CRequestEvent* RunPick(unsigned long id);

    bool m_allNotifierAdded = false;
    bool m_idleNotifierAdded = false;
    bool m_menuSelectedPending = false;
};
#pragma GCC diagnostic pop

} // namespace ORV
