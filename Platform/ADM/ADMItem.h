#pragma once

// The item suite: the controls of a dialog, their callbacks and user data, state, geometry,
// identity, pictures, cursor and tool tip.

#include "Platform/ADM/ADMTypes.h"
#include "Platform/Photoshop/ADMSuiteIds.h"

#ifdef __cplusplus
extern "C" {
#endif

struct ADMItemSuite9
{
    // Calls initProc before it returns, with userData already set; null when the dialog is not live
    // or already has an item with that ID.
    ADMItemRef (*Create)(ADMDialogRef dialog, int32_t itemID, char const* itemType, ADMRect const* bounds,
                         ADMItemInitProc initProc, ADMUserData userData, int32_t options);
    // Calls the destroy procedure.
    void (*Destroy)(ADMItemRef item);

    void (*SetUserData)(ADMItemRef item, ADMUserData data);
    ADMUserData (*GetUserData)(ADMItemRef item);
    void (*SetDrawProc)(ADMItemRef item, ADMItemDrawProc proc);
    void (*SetTrackProc)(ADMItemRef item, ADMItemTrackProc proc);
    void (*SetNotifyProc)(ADMItemRef item, ADMItemNotifyProc proc);
    ADMItemNotifyProc (*GetNotifyProc)(ADMItemRef item);
    void (*SetDestroyProc)(ADMItemRef item, ADMItemDestroyProc proc);
    void (*SetTextToFloatProc)(ADMItemRef item, ADMItemTextToFloatProc proc);
    void (*SetFloatToTextProc)(ADMItemRef item, ADMItemFloatToTextProc proc);
    void (*DefaultDraw)(ADMItemRef item, ADMDrawerRef drawer);
    ADMBoolean (*DefaultTrack)(ADMItemRef item, ADMTrackerRef tracker);
    void (*DefaultNotify)(ADMItemRef item, ADMNotifierRef notifier);
    ADMBoolean (*DefaultTextToFloat)(ADMItemRef item, char const* text, float* value);
    ADMBoolean (*DefaultFloatToText)(ADMItemRef item, float value, char* text, int32_t maxLength);

    void (*Enable)(ADMItemRef item, ADMBoolean enable);
    ADMBoolean (*IsEnabled)(ADMItemRef item);
    // Active: the button is held down.
    void (*Activate)(ADMItemRef item, ADMBoolean active);
    ADMBoolean (*IsActive)(ADMItemRef item);
    void (*SetInRolloverState)(ADMItemRef item, ADMBoolean rollover);
    ADMBoolean (*IsInRolloverState)(ADMItemRef item);
    void (*Show)(ADMItemRef item, ADMBoolean show);
    ADMBoolean (*IsVisible)(ADMItemRef item);
    void (*Invalidate)(ADMItemRef item);

    // The item's rectangle in its dialog's coordinates.
    void (*GetBoundsRect)(ADMItemRef item, ADMRect* bounds);
    void (*SetBoundsRect)(ADMItemRef item, ADMRect const* bounds);
    // The item's rectangle in its own coordinates: top and left are 0.
    void (*GetLocalRect)(ADMItemRef item, ADMRect* local);
    void (*Size)(ADMItemRef item, int32_t width, int32_t height);
    void (*Move)(ADMItemRef item, int32_t h, int32_t v);
    void (*LocalToScreenPoint)(ADMItemRef item, ADMPoint* point);
    void (*ScreenToLocalPoint)(ADMItemRef item, ADMPoint* point);
    void (*LocalToScreenRect)(ADMItemRef item, ADMRect* rect);
    void (*ScreenToLocalRect)(ADMItemRef item, ADMRect* rect);

    int32_t (*GetID)(ADMItemRef item);
    // Null once the item's dialog is gone.
    ADMDialogRef (*GetDialog)(ADMItemRef item);
    ADMWindowRef (*GetWindowRef)(ADMItemRef item);
    SPPlugin* (*GetPluginRef)(ADMItemRef item);
    char const* (*GetItemType)(ADMItemRef item);
    // The entries of a list or menu item; null for other items.
    ADMListRef (*GetList)(ADMItemRef item);

    void (*SetTextW)(ADMItemRef item, ADMUnicode const* text);
    void (*GetTextW)(ADMItemRef item, ADMUnicode* text, int32_t maxLength);
    int32_t (*GetTextLengthW)(ADMItemRef item);

    // Picture resource IDs; *name may be null.
    void (*SetPictureID)(ADMItemRef item, int32_t pictureID, char const* name);
    void (*GetPictureID)(ADMItemRef item, int32_t* pictureID, char const** name);
    void (*SetSelectedPictureID)(ADMItemRef item, int32_t pictureID, char const* name);
    void (*GetSelectedPictureID)(ADMItemRef item, int32_t* pictureID, char const** name);
    void (*SetDisabledPictureID)(ADMItemRef item, int32_t pictureID, char const* name);
    void (*GetDisabledPictureID)(ADMItemRef item, int32_t* pictureID, char const** name);
    void (*SetRolloverPictureID)(ADMItemRef item, int32_t pictureID, char const* name);
    void (*GetRolloverPictureID)(ADMItemRef item, int32_t* pictureID, char const** name);
    void (*SetCursorID)(ADMItemRef item, SPPlugin* plugin, int32_t cursorID, char const* name);
    void (*GetCursorID)(ADMItemRef item, SPPlugin** plugin, int32_t* cursorID, char const** name);

    void (*SetTipStringW)(ADMItemRef item, ADMUnicode const* tip);
    // Copies at most maxLength units and a terminating zero when there is room for it.
    void (*GetTipStringW)(ADMItemRef item, ADMUnicode* tip, int32_t maxLength);
    int32_t (*GetTipStringLengthW)(ADMItemRef item);
    void (*EnableTip)(ADMItemRef item, ADMBoolean enable);
    ADMBoolean (*IsTipEnabled)(ADMItemRef item);

    // The item's look within its type, a number whose meaning the dialog's resource gives.
    void (*SetItemStyle)(ADMItemRef item, ADMItemStyle style);
    ADMItemStyle (*GetItemStyle)(ADMItemRef item);
    // Whether the item shows its roll-over picture while the mouse is over it.
    void (*SetHasRollOverProperty)(ADMItemRef item, ADMBoolean rollover);
    ADMBoolean (*HasRollOverProperty)(ADMItemRef item);
};

#ifdef __cplusplus
}
#endif
