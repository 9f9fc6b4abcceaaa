#pragma once

#include "Platform/CarbonUI/CarbonWindows.h"

namespace Common::Photoshop
{

// Questions about the editor's windows asked of the window manager directly.
class CPhotoshopWindowsM
{
public:
    // The attributes every editor document window has: close box, both zooms, collapse box, resizable.
    static constexpr WindowAttributes kDocumentAttributes = 0x1F;

    // A window of the document class with all of kDocumentAttributes; false when the class or the
    // attributes cannot be read.
    static bool IsWindowDocument(OpaqueWindowPtr* window);
    // Every document window of the window list, tracked or not, visible or not.
    static int GetDocumentsCount();
};

} // namespace Common::Photoshop
