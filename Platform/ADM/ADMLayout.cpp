// Layout checks of the dialog manager's records and tables: they cross between the editor and the
// bundle, so their shape is fixed here once.

#include "Platform/ADM/ADMBasic.h"
#include "Platform/ADM/ADMDialog.h"
#include "Platform/ADM/ADMDialogGroup.h"
#include "Platform/ADM/ADMDrawer.h"
#include "Platform/ADM/ADMEntry.h"
#include "Platform/ADM/ADMHost.h"
#include "Platform/ADM/ADMIcon.h"
#include "Platform/ADM/ADMItem.h"
#include "Platform/ADM/ADMList.h"
#include "Platform/ADM/ADMNotifier.h"
#include "Platform/ADM/ADMTracker.h"

#include <cstddef>

static_assert(sizeof(ADMRect) == 8);
static_assert(offsetof(ADMRect, top) == 0 && offsetof(ADMRect, left) == 2);
static_assert(offsetof(ADMRect, bottom) == 4 && offsetof(ADMRect, right) == 6);
static_assert(sizeof(ADMPoint) == 4);
static_assert(offsetof(ADMPoint, v) == 0 && offsetof(ADMPoint, h) == 2);

// Version 10 starts with version 9's table.
static_assert(offsetof(ADMDialogSuite10, GetTextLengthW) == offsetof(ADMDialogSuite9, GetTextLengthW));
static_assert(offsetof(ADMDialogSuite10, SetIcon) == sizeof(ADMDialogSuite9));
