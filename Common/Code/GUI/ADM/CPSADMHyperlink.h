#pragma once

#include "Common/Code/GUI/ADM/CPSADMItem.h"
#include "Common/Code/GUI/ADM/IADMRect.h"

namespace Common::Photoshop::GUI::ADM
{

// An item drawn as an underlined link text that reacts only to clicks on the text as last drawn.
class CPSADMHyperlink : public CPSADMItem
{
public:
    CPSADMHyperlink(::Common::GUI::ADM::IADMDialog const* dialog, int itemID);
    CPSADMHyperlink(::Common::GUI::ADM::IADMDialog const& dialog, int itemID);
    CPSADMHyperlink(ADMDialogRef dialog, int itemID);
    ~CPSADMHyperlink() override;

    void Draw(::Common::GUI::ADM::IADMDrawer drawer) override;
    bool Track(::Common::GUI::ADM::IADMTracker tracker) override;

    // In dialog coordinates; empty until the first draw.
    ::Common::GUI::ADM::IADMRect const& GetHotRect() const { return m_hotRect; }

    // One character shorter: with "..." in the middle while the text is longer than the ellipsis,
    // else without it, so the text always gets shorter and ends empty.
    static CString ShortenByOne(CString const& text);

private:
    ::Common::GUI::ADM::IADMRect m_hotRect;
};

} // namespace Common::Photoshop::GUI::ADM
