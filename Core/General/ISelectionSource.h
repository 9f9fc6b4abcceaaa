#pragma once

#include <QRect>

namespace ORV::Core
{

// Where the document reads the marquee of the editor's current document: the selection plug-in,
// which lives with the plug-ins, installs itself here when the bundle loads. With none installed
// there is no way to ask the editor, and no document has a selection.
class ISelectionSource
{
public:
    virtual ~ISelectionSource() = default;

    // The marquee's bounds into rect and whether there is one; rect stays as it was without one.
    virtual bool GetSelection(QRect& rect) = 0;

    // The installed source stays the installer's; null uninstalls it.
    static void Install(ISelectionSource* source) { s_installed = source; }
    static bool Read(QRect& rect) { return s_installed != nullptr && s_installed->GetSelection(rect); }

private:
    static inline ISelectionSource* s_installed = nullptr;
};

} // namespace ORV::Core
