#pragma once

// The dialog manager's suites as the wrappers call them: the suite globals of the host layer with
// the full declarations of their tables.

#include "Common/Code/Photoshop/CPSSuites.h"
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
