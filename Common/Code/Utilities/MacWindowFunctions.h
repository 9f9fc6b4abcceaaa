#pragma once

// Window and mouse helpers over the host's Window Manager.

#include "Platform/Carbon/MacTypes.h"
#include "Platform/CarbonUI/CarbonWindows.h"

// Gives the keyboard back to the host after a product dialog: a modal window in front is selected;
// otherwise the front non-floating window is selected when it is a document window.
void SelectFrontDocumentWindow();

// Clicks the middle of the window's title bar without moving the cursor; the title-bar look-up's
// error, or 0 after the click.
OSStatus ClickMiddleTitleBar(WindowRef window);

// A left-button press and release at the screen point, without moving the cursor.
void FakeMouseClick(short x, short y);
