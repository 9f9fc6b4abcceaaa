#pragma once

// The dialog group suite: the docking group and position code of each floating dialog, and the list
// of every dialog of the editor.

#include "Platform/ADM/ADMTypes.h"
#include "Platform/Photoshop/ADMSuiteIds.h"

#ifdef __cplusplus
extern "C" {
#endif

struct ADMDialogGroupSuite1
{
    // *groupName points at the editor's copy of the name (valid until the next change of the dialog's
    // group) or stays as given when the dialog has none; *positionCode stays as given when unset.
    ADMErr (*GetDialogGroupInfo)(ADMDialogRef dialog, char const** groupName, int32_t* positionCode);
    ADMErr (*SetDialogGroupInfo)(ADMDialogRef dialog, char const* groupName, int32_t positionCode);
    // The collapsed bit of a position code.
    ADMBoolean (*IsCollapsed)(int32_t positionCode);
    int32_t (*CountDialogs)(void);
    // Null when n is outside 0 .. CountDialogs() - 1.
    ADMDialogRef (*GetNthDialog)(int32_t n);
    char const* (*GetDialogName)(ADMDialogRef dialog);
};

#ifdef __cplusplus
}
#endif
