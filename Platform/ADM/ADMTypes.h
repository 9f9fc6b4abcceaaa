#pragma once

// Basic types of the editor's dialog manager. Dialogs, items, drawers, notifiers, trackers, lists,
// entries and icons are opaque handles of the editor; everything else that crosses is a C type of
// fixed width. Rectangles and points are 16-bit, in the order the editor lays them out.

#include "Platform/Photoshop/PITypes.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t ADMErr;
typedef uint8_t ADMBoolean;
typedef int32_t ADMInt32;
typedef uint16_t ADMUnicode; // one UTF-16 code unit
typedef void* ADMUserData;
// The system window behind a dialog (a Carbon window reference on the original platform).
typedef void* ADMWindowRef;

typedef struct _Opaque_ADMDialog* ADMDialogRef;
typedef struct _Opaque_ADMItem* ADMItemRef;
typedef struct _Opaque_ADMDrawer* ADMDrawerRef;
typedef struct _Opaque_ADMNotifier* ADMNotifierRef;
typedef struct _Opaque_ADMTracker* ADMTrackerRef;
typedef struct _Opaque_ADMList* ADMListRef;
typedef struct _Opaque_ADMEntry* ADMEntryRef;
typedef struct _Opaque_ADMIcon* ADMIconRef;

// Top, left, bottom, right.
typedef struct ADMRect
{
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
} ADMRect;

// Vertical, horizontal.
typedef struct ADMPoint
{
    int16_t v;
    int16_t h;
} ADMPoint;

enum
{
    kADMNoErr = 0,
    kADMBadParameterErr = 'Parm',
    kADMNotFoundErr = '!Fnd',
    kADMResourceErr = '!Res'
};

// Dialog styles.
typedef int32_t ADMDialogStyle;
typedef int32_t ADMItemStyle;
enum
{
    kADMModalDialogStyle = 0,
    kADMAlertDialogStyle = 1,
    kADMFloatingDialogStyle = 2,
    kADMTabbedFloatingDialogStyle = 3,
    kADMResizingFloatingDialogStyle = 4,
    kADMTabbedResizingFloatingDialogStyle = 5,
    kADMPopupDialogStyle = 6
};

// Reserved item IDs of GetItem.
enum
{
    kADMFirstItemID = -1,
    kADMMenuItemID = -5
};

// Tracker actions.
typedef int32_t ADMAction;
enum
{
    kADMButtonDownAction = -1,
    kADMButtonUpAction = -2,
    kADMMouseMovedAction = -3,
    kADMMouseMovedDownAction = -4,
    kADMKeyDownAction = -5,
    kADMKeyUpAction = -6
};

// Drawer colours and modes (passed through as given).
typedef int32_t ADMColor;
typedef int32_t ADMDrawMode;
enum
{
    kADMNormalMode = 0,
    kADMXORMode = 1
};

// Docking position codes of the dialog group suite.
enum
{
    kADMDialogGroupDefaultCode = 0x10000,
    kADMDialogGroupUnsetCode = 0x30000,
    kADMDialogGroupCollapsedBit = 0x20000
};

// Item types.
#define kADMPicturePushButtonType "ADM Picture Push Button Type"
#define kADMTextStaticType "ADM Text Static Type"
#define kADMTextPushButtonType "ADM Text Push Button Type"
#define kADMUserType "ADM User Type"
#define kADMPopupMenuType "ADM Popup Menu Type"
#define kADMListBoxType "ADM List Box Type"

// Notifier types.
#define kADMUserChangedNotifier "ADM User Changed Notifier"
#define kADMIntermediateChangedNotifier "ADM Intermediate Changed Notifier"
#define kADMBoundsChangedNotifier "ADM Bounds Changed Notifier"
#define kADMShowWindowNotifier "ADM Show Window Notifier"
#define kADMHideWindowNotifier "ADM Hide Window Notifier"
#define kADMCycleNotifier "ADM Cycle Notifier"
#define kADMCollapseNotifier "ADM Collapse Notifier"
#define kADMExpandNotifier "ADM Expand Notifier"
#define kADMActivateWindowNotifier "ADM Activate Window Notifier"
#define kADMDeactivateWindowNotifier "ADM Deactivate Window Notifier"
#define kADMWindowDragMovedNotifier "ADM Window Moved By Drag"

// Dialog callbacks.
typedef ADMErr (*ADMDialogInitProc)(ADMDialogRef dialog);
typedef void (*ADMDialogDrawProc)(ADMDialogRef dialog, ADMDrawerRef drawer);
typedef ADMBoolean (*ADMDialogTrackProc)(ADMDialogRef dialog, ADMTrackerRef tracker);
typedef void (*ADMDialogNotifyProc)(ADMDialogRef dialog, ADMNotifierRef notifier);
typedef void (*ADMDialogDestroyProc)(ADMDialogRef dialog);

// Item callbacks. A notify procedure answers 0 (no error).
typedef ADMErr (*ADMItemInitProc)(ADMItemRef item);
typedef void (*ADMItemDrawProc)(ADMItemRef item, ADMDrawerRef drawer);
typedef ADMBoolean (*ADMItemTrackProc)(ADMItemRef item, ADMTrackerRef tracker);
typedef ADMErr (*ADMItemNotifyProc)(ADMItemRef item, ADMNotifierRef notifier);
typedef void (*ADMItemDestroyProc)(ADMItemRef item);
typedef ADMBoolean (*ADMItemTextToFloatProc)(ADMItemRef item, char const* text, float* value);
typedef ADMBoolean (*ADMItemFloatToTextProc)(ADMItemRef item, float value, char* text, int32_t maxLength);

#ifdef __cplusplus
}
#endif
