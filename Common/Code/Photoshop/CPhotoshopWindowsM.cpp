/*
 * Counts the editor's document windows by walking the window manager's list and testing each
 * window's class and attributes.
 */
#include "Common/Code/Photoshop/CPhotoshopWindowsM.h"

namespace Common::Photoshop
{

bool CPhotoshopWindowsM::IsWindowDocument(OpaqueWindowPtr* window)
{
    WindowClass windowClass = 0;
    WindowAttributes attributes = 0;
    if (GetWindowClass(window, &windowClass) != noErr || GetWindowAttributes(window, &attributes) != noErr)
        return false;
    // Extra attributes are allowed but none of the five may be absent: 0x3F passes, 0x0F does not.
    return windowClass == kDocumentWindowClass && (attributes & kDocumentAttributes) == kDocumentAttributes;
}

int CPhotoshopWindowsM::GetDocumentsCount()
{
    int count = 0;
    for (WindowRef window = GetWindowList(); window != nullptr; window = GetNextWindow(window))
        if (IsWindowDocument(window))
            ++count;
    return count;
}

} // namespace Common::Photoshop
