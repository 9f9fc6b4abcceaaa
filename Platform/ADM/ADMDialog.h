#pragma once

// The dialog suite: creating, running and destroying dialogs, their callbacks and user data, their
// items, window state, geometry (screen and local coordinates) and title. Version 10 adds the
// dialog's icons.

#include "Platform/ADM/ADMTypes.h"
#include "Platform/Photoshop/ADMSuiteIds.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ADM_DIALOG_SUITE_FUNCTIONS \
    /* Calls initProc before it returns; null when the dialog cannot be made. */ \
    ADMDialogRef (*Create)(SPPlugin* plugin, char const* name, int32_t dialogID, ADMDialogStyle style, \
                           ADMDialogInitProc initProc, ADMUserData userData, int32_t options); \
    /* Runs the dialog until it closes; the ID of the item that closed it, or -1. */ \
    int32_t (*Modal)(SPPlugin* plugin, char const* name, int32_t dialogID, ADMDialogStyle style, \
                     ADMDialogInitProc initProc, ADMUserData userData, int32_t options); \
    /* Calls the destroy procedures of the dialog and of its items. */ \
    void (*Destroy)(ADMDialogRef dialog); \
    /* Ends a modal dialog with the given item ID. */ \
    void (*EndModal)(ADMDialogRef dialog, int32_t modalResultID, ADMBoolean cancelling); \
\
    void (*SetUserData)(ADMDialogRef dialog, ADMUserData data); \
    ADMUserData (*GetUserData)(ADMDialogRef dialog); \
    void (*SetDrawProc)(ADMDialogRef dialog, ADMDialogDrawProc proc); \
    void (*SetTrackProc)(ADMDialogRef dialog, ADMDialogTrackProc proc); \
    void (*SetNotifyProc)(ADMDialogRef dialog, ADMDialogNotifyProc proc); \
    void (*SetDestroyProc)(ADMDialogRef dialog, ADMDialogDestroyProc proc); \
    void (*DefaultDraw)(ADMDialogRef dialog, ADMDrawerRef drawer); \
    ADMBoolean (*DefaultTrack)(ADMDialogRef dialog, ADMTrackerRef tracker); \
    void (*DefaultNotify)(ADMDialogRef dialog, ADMNotifierRef notifier); \
\
    /* kADMFirstItemID gives the first item, kADMMenuItemID the fly-out menu item; null when none. */ \
    ADMItemRef (*GetItem)(ADMDialogRef dialog, int32_t itemID); \
    /* The item after `item` in the dialog's order; null after the last. */ \
    ADMItemRef (*GetNextItem)(ADMDialogRef dialog, ADMItemRef item); \
    SPPlugin* (*GetPluginRef)(ADMDialogRef dialog); \
    ADMWindowRef (*GetWindowRef)(ADMDialogRef dialog); \
    ADMDialogStyle (*GetDialogStyle)(ADMDialogRef dialog); \
    int32_t (*GetID)(ADMDialogRef dialog); \
\
    void (*Show)(ADMDialogRef dialog, ADMBoolean show); \
    ADMBoolean (*IsVisible)(ADMDialogRef dialog); \
    void (*Enable)(ADMDialogRef dialog, ADMBoolean enable); \
    ADMBoolean (*IsEnabled)(ADMDialogRef dialog); \
    void (*Invalidate)(ADMDialogRef dialog); \
\
    int32_t (*GetMinWidth)(ADMDialogRef dialog); \
    void (*SetMinWidth)(ADMDialogRef dialog, int32_t width); \
    int32_t (*GetMinHeight)(ADMDialogRef dialog); \
    void (*SetMinHeight)(ADMDialogRef dialog, int32_t height); \
    int32_t (*GetMaxWidth)(ADMDialogRef dialog); \
    void (*SetMaxWidth)(ADMDialogRef dialog, int32_t width); \
    int32_t (*GetMaxHeight)(ADMDialogRef dialog); \
    void (*SetMaxHeight)(ADMDialogRef dialog, int32_t height); \
\
    /* The dialog's rectangle in screen coordinates. */ \
    void (*GetBoundsRect)(ADMDialogRef dialog, ADMRect* bounds); \
    /* The dialog's rectangle in its own coordinates: top and left are 0. */ \
    void (*GetLocalRect)(ADMDialogRef dialog, ADMRect* local); \
    /* Sends a bounds-changed notification when the size changes. */ \
    void (*Size)(ADMDialogRef dialog, int32_t width, int32_t height); \
    /* Moves the top left corner to (h, v) in screen coordinates. */ \
    void (*Move)(ADMDialogRef dialog, int32_t h, int32_t v); \
    void (*LocalToScreenPoint)(ADMDialogRef dialog, ADMPoint* point); \
    void (*ScreenToLocalPoint)(ADMDialogRef dialog, ADMPoint* point); \
    void (*LocalToScreenRect)(ADMDialogRef dialog, ADMRect* rect); \
    void (*ScreenToLocalRect)(ADMDialogRef dialog, ADMRect* rect); \
\
    void (*SetTextW)(ADMDialogRef dialog, ADMUnicode const* text); \
    /* Copies at most maxLength units and a terminating zero when there is room for it. */ \
    void (*GetTextW)(ADMDialogRef dialog, ADMUnicode* text, int32_t maxLength); \
    int32_t (*GetTextLengthW)(ADMDialogRef dialog);

struct ADMDialogSuite9
{
    ADM_DIALOG_SUITE_FUNCTIONS
};

// Version 10: version 9's functions in the same order, then the icons (index 0 and 1).
struct ADMDialogSuite10
{
    ADM_DIALOG_SUITE_FUNCTIONS
    void (*SetIcon)(ADMDialogRef dialog, int32_t index, ADMIconRef icon);
    ADMIconRef (*GetIcon)(ADMDialogRef dialog, int32_t index);
};

#undef ADM_DIALOG_SUITE_FUNCTIONS

#ifdef __cplusplus
}
#endif
