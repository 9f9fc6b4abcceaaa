#pragma once

// What the dialog manager's opaque objects are inside this editor. The model (CADMModel) owns every
// dialog and item; drawers, notifiers and trackers live only for the callback they are passed to.

#include "Platform/ADM/ADMTypes.h"
#include "Platform/CarbonUI/CarbonWindows.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

struct _Opaque_ADMEntry
{
    struct _Opaque_ADMList* list = nullptr;
    int32_t index = 0;
    int32_t id = 0;
    std::u16string text;
    bool enabled = true;
    bool active = false;
    bool separator = false;
};

struct _Opaque_ADMList
{
    struct _Opaque_ADMItem* item = nullptr;
    int32_t menuID = 0;
    std::vector<std::unique_ptr<_Opaque_ADMEntry>> entries;
};

struct _Opaque_ADMIcon
{
    int32_t id = 0;
    int32_t width = 0;
    int32_t height = 0;
};

struct SADMPictureID
{
    int32_t id = 0;
    std::string name;
};

struct _Opaque_ADMItem
{
    // Null once the dialog is gone (while its items are being destroyed).
    struct _Opaque_ADMDialog* dialog = nullptr;
    int32_t id = 0;
    std::string type;
    ADMRect bounds{}; // in the dialog's coordinates
    int32_t options = 0;
    ADMItemStyle style = 0;

    ADMUserData userData = nullptr;
    ADMItemDrawProc drawProc = nullptr;
    ADMItemTrackProc trackProc = nullptr;
    ADMItemNotifyProc notifyProc = nullptr;
    ADMItemDestroyProc destroyProc = nullptr;
    ADMItemTextToFloatProc textToFloatProc = nullptr;
    ADMItemFloatToTextProc floatToTextProc = nullptr;

    bool enabled = true;
    bool active = false;
    bool rollover = false;
    bool hasRollOverProperty = false;
    bool visible = true;
    bool clickPending = false;
    int invalidations = 0;

    std::u16string text;
    std::u16string tip;
    bool tipEnabled = true;

    SADMPictureID picture;
    SADMPictureID selectedPicture;
    SADMPictureID disabledPicture;
    SADMPictureID rolloverPicture;
    SPPlugin* cursorPlugin = nullptr;
    int32_t cursorID = 0;
    std::string cursorName;

    std::unique_ptr<_Opaque_ADMList> list;
};

struct _Opaque_ADMDialog
{
    SPPlugin* plugin = nullptr;
    std::string name;
    int32_t id = 0;
    ADMDialogStyle style = 0;
    int32_t options = 0;
    bool modal = false;
    bool destroying = false;
    bool modalEnded = false;
    int32_t modalResult = -1;

    ADMUserData userData = nullptr;
    ADMDialogDrawProc drawProc = nullptr;
    ADMDialogTrackProc trackProc = nullptr;
    ADMDialogNotifyProc notifyProc = nullptr;
    ADMDialogDestroyProc destroyProc = nullptr;

    bool visible = false;
    bool enabled = true;
    int invalidations = 0;
    ADMRect bounds{}; // in screen coordinates
    int32_t minWidth = 0;
    int32_t minHeight = 0;
    int32_t maxWidth = 0x7FFF;
    int32_t maxHeight = 0x7FFF;
    std::u16string title;

    bool hasGroup = false;
    std::string groupName;
    bool hasPositionCode = false;
    int32_t positionCode = 0;
    std::array<ADMIconRef, 2> icons{};

    // The dialog's system window: its content is the dialog's bounds.
    WindowRef window = nullptr;
    std::vector<std::unique_ptr<_Opaque_ADMItem>> items;
    // The fly-out menu (item ID kADMMenuItemID) of a floating dialog; not among the items above.
    std::unique_ptr<_Opaque_ADMItem> menuItem;
};

struct _Opaque_ADMDrawer
{
    ADMRect bounds{};
    ADMColor color = 0;
    ADMDrawMode mode = 0;
    std::vector<std::string>* calls = nullptr;
};

struct _Opaque_ADMNotifier
{
    std::string type;
    ADMItemRef item = nullptr;
    ADMDialogRef dialog = nullptr;
};

struct _Opaque_ADMTracker
{
    ADMAction action = 0;
    ADMPoint point{}; // in the tracked object's coordinates
    uint32_t modifiers = 0;
    bool aborted = false;
};
