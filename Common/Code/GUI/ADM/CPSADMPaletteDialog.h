#pragma once

#include "Common/Code/GUI/ADM/CADMPaletteDialog.h"
#include "Platform/CarbonUI/CarbonEvents.h"

#include <vector>

namespace Common::Photoshop::GUI::ADM
{

// The palette class the plug-ins' palettes derive from: an ADM palette that sets the editor's arrow
// cursor whenever the window system hit-tests a mouse position inside it.
class CPSADMPaletteDialog : public ::Common::GUI::ADM::CADMPaletteDialog
{
public:
    static constexpr char const* kArrowCursor = "Photoshop Cursor Arrow";

    CPSADMPaletteDialog(int dialogID, CString const& name, CString const& title, CString const& preferenceGroup,
                        CString const& defaultPaletteGroup, int menuID, ADMDialogStyle style, int minWidth, int minHeight,
                        int options, bool defaultVisibility, int defaultWidth, int defaultHeight, int defaultX, int defaultY);
    ~CPSADMPaletteDialog() override;

    void ForceSetCursor() const;
    void ForceSetCursor(::Common::GUI::ADM::IADMItem const& item) const;

    static OSStatus CursorHandler(EventHandlerCallRef call, EventRef event, void* userData);

    WindowRef GetWindow() const { return m_window; }
    std::vector<::Common::GUI::ADM::IADMItem> const& GetPaletteItemHandles() const { return m_items; }

protected:
    void Initialize();
    void InstallLowLevelHandlers();

private:
    WindowRef m_window = nullptr;
    std::vector<::Common::GUI::ADM::IADMItem> m_items;
    EventHandlerRef m_cursorHandler = nullptr;
};

} // namespace Common::Photoshop::GUI::ADM
