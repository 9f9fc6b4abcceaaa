#pragma once

#include "Common/Code/GUI/ADM/CADMItem.h"
#include "Common/Code/GUI/ADM/IADMPoint.h"
#include "Common/Code/General/CString.h"
#include "Platform/Carbon/MacTypes.h"
#include "Platform/CarbonUI/CarbonEvents.h"

#include <cstdint>

namespace Common::Photoshop::GUI::ADM
{

// An item drawn in the editor's own style for the two item types the plug-ins draw themselves:
// picture push buttons (pictures for the normal, disabled, pressed and mouse-over states) and static
// texts; plus a help tag with the item's tool tip and the mouse-over state, from the window's
// mouse-moved events.
class CPSADMItem : public ::Common::GUI::ADM::CADMItem
{
public:
    CPSADMItem(::Common::GUI::ADM::IADMDialog const* dialog, int itemID);
    CPSADMItem(::Common::GUI::ADM::IADMDialog const& dialog, int itemID);
    CPSADMItem(ADMDialogRef dialog, int itemID);
    ~CPSADMItem() override;

    void SetText(unsigned short const* text);
    int32_t GetTextLength() const;
    // Copies length units (all of the text when length is 0) without a terminating zero.
    void GetText(unsigned short* buffer, int32_t length) const;
    void SetPictureID(int32_t id);
    void SetDisabledPictureID(int32_t id);
    void SetSelectedPictureID(int32_t id);
    void SetRolloverPictureID(int32_t id, char const* name);

    void Draw(::Common::GUI::ADM::IADMDrawer drawer) override;
    bool Track(::Common::GUI::ADM::IADMTracker tracker) override;

    // Edges included.
    bool IsMouseRolloverItem(::Common::GUI::ADM::IADMPoint const& screenPoint) const;
    bool IsMouseRolloverDialog(::Common::GUI::ADM::IADMPoint const& screenPoint) const;

    static OSStatus HelpHandler(EventHandlerCallRef call, EventRef event, void* userData);
    static OSStatus PictureHandler(EventHandlerCallRef call, EventRef event, void* userData);

    static constexpr char const* kPicturePushButtonType = "ADM Picture Push Button Type";
    static constexpr char const* kTextStaticType = "ADM Text Static Type";

protected:
    void Initialize();
    void InstallLowLevelHandlers();
    void Cleanup();
    bool IsItemType(char const* type) const;
    // The item's window, taken at construction.
    WindowRef GetWindow() const { return m_window; }
    CString const& GetStoredText() const { return m_text; }
    // The current mouse location in the coordinates of the item's dialog.
    ::Common::GUI::ADM::IADMPoint GetMouseInDialog() const;

private:
    void LoadPictures();
    void DrawADMPicturePushButton(::Common::GUI::ADM::IADMDrawer drawer);
    void DrawADMTextStatic(::Common::GUI::ADM::IADMDrawer drawer);
    Handle ChoosePicture() const;
    void ReplacePicture(Handle& picture, int32_t id);
    static bool IsMouseMoved(EventRef event, ::Common::GUI::ADM::IADMPoint& screenPoint);

    WindowRef m_window = nullptr;
    CString m_text;
    Handle m_normalPicture = nullptr;
    Handle m_disabledPicture = nullptr;
    Handle m_selectedPicture = nullptr;
    Handle m_rolloverPicture = nullptr;
    EventHandlerRef m_helpHandler = nullptr;
    EventHandlerRef m_pictureHandler = nullptr;
};

} // namespace Common::Photoshop::GUI::ADM
