#pragma once

#include "Host/ADM/ADMObjects.h"
#include "Platform/ADM/ADMTypes.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Host
{

class CHostEngine;

// The dialog manager of the stand-in editor: every dialog and item the plug-ins made, their
// callbacks, geometry and state. The ADM suites are thin tables over it. Headless: drawing is a
// list of recorded drawer calls, and the test API plays the user (notifications, mouse input,
// the run of a modal dialog).
class CADMModel
{
public:
    // One item of a dialog resource: what ADM makes for the dialog ID before the init procedure runs.
    struct SItemResource
    {
        int32_t id = 0;
        std::string type;
        ADMRect bounds{};
        std::u16string text;
        int32_t pictureID = 0;
        int32_t disabledPictureID = 0;
        int32_t rolloverPictureID = 0;
        std::u16string tip;
    };

    struct SDialogResource
    {
        int16_t width = 200;
        int16_t height = 100;
        std::vector<SItemResource> items;
        ADMRect menuItemBounds{}; // of a floating dialog's menu button (item kADMMenuItemID)
    };

    struct SMenuEntryResource
    {
        std::u16string text;
        bool enabled = true;
    };

    // What a track call did.
    struct STrackResult
    {
        bool delivered = false; // the item was live and its dialog there
        bool tracked = false;   // what the track procedure answered
        bool clicked = false;   // a user-changed notification followed
    };

    // Plays a modal dialog: gets the live dialog once it is initialised and answers the ID of the
    // item that closes it (EndModal during the run takes precedence).
    using ModalRunner = std::function<int32_t(ADMDialogRef)>;

    CADMModel();
    ~CADMModel();
    CADMModel(CADMModel const&) = delete;
    CADMModel& operator=(CADMModel const&) = delete;

    // Serves the dialog manager's tables through the engine.
    void RegisterSuites(CHostEngine& engine);
    // Destroys every dialog, calling the destroy procedures, as the editor does when it quits.
    void DestroyAll();

    // Dialogs. A resource the test API defined wins; otherwise it comes from the plug-in's bundle
    // (CADMResourceFiles); without either the dialog is empty.
    void DefineDialogResource(int32_t dialogID, SDialogResource resource);
    ADMDialogRef CreateDialog(SPPlugin* plugin, char const* name, int32_t dialogID, ADMDialogStyle style,
                              ADMDialogInitProc initProc, ADMUserData userData, int32_t options, bool modal);
    int32_t RunModal(SPPlugin* plugin, char const* name, int32_t dialogID, ADMDialogStyle style,
                     ADMDialogInitProc initProc, ADMUserData userData, int32_t options);
    void EndModal(ADMDialogRef dialog, int32_t result);
    void DestroyDialog(ADMDialogRef dialog);
    // The live dialog (also while it is being destroyed), or null.
    _Opaque_ADMDialog* FindDialog(ADMDialogRef dialog) const;
    std::vector<ADMDialogRef> Dialogs() const;
    ADMDialogRef FindDialogByID(int32_t dialogID) const;
    _Opaque_ADMDialog* FindDialogByWindow(ADMWindowRef window) const;
    // Changing the size notifies the dialog of its new bounds.
    void SizeDialog(ADMDialogRef dialog, int32_t width, int32_t height);
    void MoveDialog(ADMDialogRef dialog, int32_t h, int32_t v);
    void ShowDialog(ADMDialogRef dialog, bool show);

    // Items.
    ADMItemRef CreateItem(ADMDialogRef dialog, int32_t itemID, char const* itemType, ADMRect const& bounds,
                          ADMItemInitProc initProc, ADMUserData userData, int32_t options);
    void DestroyItem(ADMItemRef item);
    _Opaque_ADMItem* FindItem(ADMItemRef item) const;
    ADMItemRef FindItemByID(ADMDialogRef dialog, int32_t itemID) const;
    ADMItemRef NextItem(ADMDialogRef dialog, ADMItemRef item) const;

    // Coordinates: a dialog's local rectangle starts at 0, 0; its bounds are on the screen; an item's
    // bounds are in its dialog's coordinates.
    static ADMRect LocalRect(ADMRect const& bounds);
    ADMRect ItemScreenRect(_Opaque_ADMItem const& item) const;
    static bool Contains(ADMRect const& rect, ADMPoint const& point); // edges included
    static int16_t Clamp16(int32_t value);

    // UTF-16 texts across the suites: a null text is empty; a copy takes at most maxLength units and
    // a terminating zero when there is room for it.
    static std::u16string Text(ADMUnicode const* text);
    static void CopyText(std::u16string const& source, ADMUnicode* text, int32_t maxLength);

    // Menus and icons of the plug-ins' resources, by ID. A resource the test API defined wins;
    // otherwise it comes from the plug-in's bundle (CADMResourceFiles).
    void DefineMenuResource(int32_t menuID, std::vector<SMenuEntryResource> entries);
    ADMErr LoadMenu(_Opaque_ADMList& list, SPPlugin const* plugin, int32_t menuID);
    void DefineIconResource(int32_t iconID, int32_t width, int32_t height);
    ADMIconRef LoadIcon(SPPlugin const* plugin, int32_t iconID);
    void DestroyIcon(ADMIconRef icon);
    bool IsLiveIcon(ADMIconRef icon) const;

    // Text measures of the headless drawer: every UTF-16 unit is CharacterWidth() wide, a line
    // LineHeight() high.
    void SetCharacterWidth(int32_t width) { m_characterWidth = width; }
    int32_t CharacterWidth() const { return m_characterWidth; }
    static constexpr int32_t LineHeight() { return 12; }
    int32_t TextWidth(ADMUnicode const* text) const;

    // Drawers, notifiers and trackers handed to callbacks right now.
    bool IsLive(ADMDrawerRef drawer) const { return m_drawers.count(drawer) > 0; }
    bool IsLive(ADMNotifierRef notifier) const { return m_notifiers.count(notifier) > 0; }
    bool IsLive(ADMTrackerRef tracker) const { return m_trackers.count(tracker) > 0; }

    // Test API: the user.
    void SetModalRunner(ModalRunner runner) { m_modalRunner = std::move(runner); }
    // The drawer calls of one draw of the item or dialog; empty (and nothing called) when the item
    // is not live or its dialog is gone.
    std::vector<std::string> DrawItem(ADMItemRef item);
    std::vector<std::string> DrawDialog(ADMDialogRef dialog);
    // Moves the mouse to the screen point, then tracks the item with the action; a button-up that
    // the track procedure accepts over the item clicks it (a user-changed notification).
    STrackResult TrackItem(ADMItemRef item, ADMAction action, ADMPoint screenPoint);
    // Button down at `down`, button up at `up`; true when it clicked.
    bool ClickItem(ADMItemRef item, ADMPoint down, ADMPoint up);
    bool ClickItem(ADMItemRef item);
    bool TrackDialog(ADMDialogRef dialog, ADMAction action, ADMPoint screenPoint);
    void NotifyItem(ADMItemRef item, std::string const& type);
    void NotifyDialog(ADMDialogRef dialog, std::string const& type);
    // The user picks entry `index` of the dialog's fly-out menu: it becomes the active entry, the
    // menu item is notified of a user change, and the editor tells the choice to the application as
    // a menu command of a menu with the entries' texts (item index + 1), as it tells its own menus'.
    // False when there is no such entry or it is disabled.
    bool PickMenuEntry(ADMDialogRef dialog, int32_t index);

    void SetMouseLocation(ADMPoint screenPoint) { m_mouse = screenPoint; }
    ADMPoint MouseLocation() const { return m_mouse; }
    void SetLocale(std::string locale) { m_locale = std::move(locale); }
    std::string const& Locale() const { return m_locale; }
    bool ToolTipsEnabled() const { return m_toolTips; }
    void SetToolTipsEnabled(bool enabled) { m_toolTips = enabled; }

    // What the default procedures and the model did, one line each ("DefaultNotify item 3 ...").
    std::vector<std::string> const& Log() const { return m_log; }
    void ClearLog() { m_log.clear(); }
    void Record(std::string line) { m_log.push_back(std::move(line)); }
    // Default handling of the suites' Default* calls.
    void DefaultDraw(_Opaque_ADMDrawer& drawer, std::string const& what);
    bool DefaultTrack(_Opaque_ADMItem& item, _Opaque_ADMTracker const& tracker);
    void DefaultNotify(_Opaque_ADMItem& item, _Opaque_ADMNotifier const& notifier);
    void DefaultNotify(_Opaque_ADMDialog& dialog, _Opaque_ADMNotifier const& notifier);

private:
    void DeliverItemNotification(_Opaque_ADMItem& item, std::string const& type);
    static void DeliverAsMenuCommand(_Opaque_ADMList const& list, int32_t index);
    void ApplyResource(_Opaque_ADMDialog& dialog, SDialogResource const& resource);
    void AddMenuItem(_Opaque_ADMDialog& dialog, ADMRect const& bounds);
    void EraseDialog(_Opaque_ADMDialog const* dialog);
    static void UpdateWindowBounds(_Opaque_ADMDialog const& dialog);

    std::vector<std::unique_ptr<_Opaque_ADMDialog>> m_dialogs; // in order of creation
    std::set<_Opaque_ADMItem const*> m_items;
    std::set<ADMDrawerRef> m_drawers;
    std::set<ADMNotifierRef> m_notifiers;
    std::set<ADMTrackerRef> m_trackers;
    std::map<int32_t, SDialogResource> m_dialogResources;
    std::map<int32_t, std::vector<SMenuEntryResource>> m_menuResources;
    std::map<int32_t, std::pair<int32_t, int32_t>> m_iconResources;
    std::vector<std::unique_ptr<_Opaque_ADMIcon>> m_icons;
    ModalRunner m_modalRunner;
    ADMPoint m_mouse{};
    int32_t m_characterWidth = 6;
    std::string m_locale = "en_US";
    bool m_toolTips = true;
    std::vector<std::string> m_log;
};

} // namespace Host
