#pragma once

// Tracking of the editor's document windows through the window events: the editor tells plug-ins
// little about its windows, so the document model learns from this list which document window is
// on top and how many are visible. Main thread only.

#include "Platform/CarbonUI/CarbonEvents.h"

#include <vector>

namespace Common::Photoshop
{

// The tracked document windows, most recently activated last; each at most once.
extern std::vector<OpaqueWindowPtr*> DocumentList;
// The top window and visible-window count last remembered by the document model.
extern GrafPort* sCurrentPSDocViewWnd;
extern int sCurrentCountPSDocViewWnd;

extern EventHandlerUPP OnDocumentShownEventHandlerUPP;
extern EventHandlerUPP OnDocumentHiddenEventHandlerUPP;
extern EventHandlerUPP OnDocumentClosedEventHandlerUPP;
extern EventHandlerUPP OnDocumentActivatedEventHandlerUPP;

// Makes the handlers and installs the shown handler on the application's target; windows shown
// before are not tracked. A second call does nothing.
void InstallDocumentsEventsHandlers();
// Test support: forgets the list, the remembered values and the installation.
void ResetDocumentsEventsHandlers();

// Each passes the event on and answers what the rest of the chain answers.
OSStatus OnDocumentShownEventHandler(EventHandlerCallRef call, EventRef event, void* data);
OSStatus OnDocumentHiddenEventHandler(EventHandlerCallRef call, EventRef event, void* data);
OSStatus OnDocumentClosedEventHandler(EventHandlerCallRef call, EventRef event, void* data);
OSStatus OnDocumentActivatedEventHandler(EventHandlerCallRef call, EventRef event, void* data);

// The most recently activated visible tracked window (null when none is visible) and the number of
// visible tracked windows.
void FindTopPSDocWnd(GrafPort*& window, int& count);
void GetPSDocViewWndHierarchy(GrafPort*& window, int& count);
void UpdatePSDocViewWndHierarchy(GrafPort* window, int count);
void UpdatePSDocViewWnd(GrafPort* window);
// Computes the top window and count into the arguments; true unless both equal the remembered ones.
bool IsPSDocViewWndHierarchyChanged(GrafPort*& window, int& count);

// Clicks the middle of the window's title bar (pressed, then released, without moving the cursor);
// answers the result of reading the title bar's bounds, and posts nothing when that fails.
OSStatus ClickMiddleTitleBar(OpaqueWindowPtr* window);

} // namespace Common::Photoshop
