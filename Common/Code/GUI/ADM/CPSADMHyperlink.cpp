/*
 * Draws an item's text as a link, shortened until it fits, and limits tracking to the area the
 * text covers. Drawing and tracking are tied by the hot rectangle: each draw recomputes it from
 * the width of the text actually shown, and tracking tests the mouse against it.
 */
#include "Common/Code/GUI/ADM/CPSADMHyperlink.h"

#include "Common/Code/GUI/ADM/ADMSuites.h"
#include "Common/Code/GUI/ADM/CBaseADMDialog.h"

#include <vector>

namespace Common::Photoshop::GUI::ADM
{

using ::Common::GUI::ADM::CBaseADMDialog;
using ::Common::GUI::ADM::IADMDrawer;
using ::Common::GUI::ADM::IADMTracker;

namespace
{

constexpr ADMColor kLinkColor = 0xFFFF;
constexpr ADMDrawMode kLinkDrawMode = 1;

} // namespace

CPSADMHyperlink::CPSADMHyperlink(::Common::GUI::ADM::IADMDialog const* dialog, int itemID) : CPSADMItem(dialog, itemID) {}

CPSADMHyperlink::CPSADMHyperlink(::Common::GUI::ADM::IADMDialog const& dialog, int itemID) : CPSADMItem(dialog, itemID) {}

CPSADMHyperlink::CPSADMHyperlink(ADMDialogRef dialog, int itemID) : CPSADMItem(dialog, itemID) {}

CPSADMHyperlink::~CPSADMHyperlink() = default;

CString CPSADMHyperlink::ShortenByOne(CString const& text)
{
    int const length = static_cast<int>(text.length());
    if (length <= 0)
        return CString();
    // With a three-character ellipsis, 5 characters are clipped to 4 with the ellipsis inside,
    // while 4 characters are simply cut to 3.
    if (length - 1 > static_cast<int>(CString::kEllipse().length()))
        return text.GetClipped(length - 1, CString::eClipMiddle, CString::kEllipse());
    return CString(text.left(length - 1));
}

void CPSADMHyperlink::Draw(IADMDrawer drawer)
{
    sADMDrawer->Clear(drawer);
    int32_t const length = GetTextLength();
    // The additional zero ends the string for the CString constructor, which is given no length.
    std::vector<unsigned short> buffer(static_cast<std::size_t>(length) + 1, 0);
    GetText(buffer.data(), length);
    CString text(buffer.data());

    ADMRect bounds{};
    sADMDrawer->GetBoundsRect(drawer, &bounds);
    int32_t const width = bounds.right - bounds.left;
    int32_t const height = bounds.bottom - bounds.top;

    int32_t linkWidth = 0;
    while (!text.isEmpty())
    {
        linkWidth = sADMDrawer->GetTextWidthW(drawer, text.uc_str());
        if (linkWidth <= width)
            break;
        text = ShortenByOne(text);
        // If the text runs out, the loop ends with this zero, so underline and hot area get no
        // width.
        linkWidth = 0;
    }

    if (sADMItem->IsEnabled(m_item) != 0)
    {
        sADMDrawer->SetADMColor(drawer, kLinkColor);
        // The vertical coordinate comes first: with height 16 and a link 40 wide, the line runs at
        // 15 from 0 to 40, and the text is placed at 13.
        ADMPoint const from{static_cast<int16_t>(height - 1), 0};
        ADMPoint const to{static_cast<int16_t>(height - 1), static_cast<int16_t>(linkWidth)};
        sADMDrawer->DrawLine(drawer, &from, &to);
    }
    sADMDrawer->SetDrawMode(drawer, kLinkDrawMode);
    ADMPoint const at{static_cast<int16_t>(height - 3), 0};
    sADMDrawer->DrawTextW(drawer, text.uc_str(), &at);

    ADMRect item{};
    sADMItem->GetBoundsRect(m_item, &item);
    m_hotRect = item;
    // An item at left 10 with a link 40 wide is hot up to 50, however wide the item is.
    m_hotRect.right = static_cast<int16_t>(item.left + linkWidth);
    m_hotRect.bottom = static_cast<int16_t>(item.top + height);
}

bool CPSADMHyperlink::Track(IADMTracker tracker)
{
    if (!CBaseADMDialog::IsPointInRect(m_hotRect, GetMouseInDialog()))
        return false;
    return BaseADMItem::Track(tracker);
}

} // namespace Common::Photoshop::GUI::ADM
