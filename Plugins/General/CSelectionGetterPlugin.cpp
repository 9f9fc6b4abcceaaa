/*
 * Finds the bounds of the current selection by one of two routes. For a CS2 editor GetSelection
 * triggers the plug-in itself: the editor calls back into OnRun, GetSelectionEx stores the answer
 * in m_hasSelection and m_selectionRect, and GetSelection reads them once Trigger has ended.
 * Otherwise the marquee query gives the bounds directly and m_selectionRect is not used.
 */
#include "Plugins/General/CSelectionGetterPlugin.h"

#include "Common/Code/Photoshop/CMarqueeDesc.h"
#include "Common/Code/Photoshop/CPIActionDesc.h"
#include "Common/Code/Photoshop/CPSException.h"
#include "Core/General/ISelectionSource.h"
#include "Core/General/MacOSHack.h"
#include "Platform/Photoshop/PIDocumentDesc.h"

namespace ORV
{

namespace
{

constexpr int32_t kUserCanceled = -128;

// The documents read the marquee through the getter, made on their first question.
class CSelectionGetterSource final : public Core::ISelectionSource
{
public:
    bool GetSelection(QRect& rect) override { return CSelectionGetterPlugin::Get()->GetSelection(rect); }
};

} // namespace

void CSelectionGetterPlugin::InstallOnce()
{
    // Made on the first call and kept until exit, since Install takes its address.
    static CSelectionGetterSource s_source;
    Core::ISelectionSource::Install(&s_source);
}

CSelectionGetterPlugin::CSelectionGetterPlugin()
    : Common::Photoshop::CPSSelectionPlugin(Common::CString(kStringID), Common::CString("SelectionGetter"))
{
}

CSelectionGetterPlugin::~CSelectionGetterPlugin() = default;

bool CSelectionGetterPlugin::GetSelection(QRect& rect)
{
    if (Core::VersionIsCS2())
    {
        Common::Photoshop::CPIActionDesc const descriptor(true);
        try
        {
            // The editor calls the getter's entry, whose run answers -128: that answer comes back
            // as the editor's refusal.
            Trigger(descriptor.Get(), nullptr);
        }
        catch (Common::Photoshop::CPSException const& error)
        {
            // -128 is the expected end of a run, as OnRun returns it; other codes are real errors
            // and go on to the caller.
            if (error.GetErrorCode() != kUserCanceled)
                throw;
        }
        if (m_hasSelection)
            rect = m_selectionRect;
        return m_hasSelection;
    }
    FloatRect bounds{};
    Common::Photoshop::CMarqueeDesc::GetMarqueeBounds(bounds, m_hasSelection);
    if (m_hasSelection)
    {
        // The casts cut the fraction toward zero: 10.7 becomes 10. QRect counts its right edge in,
        // so edges 10 and 110 give a width() of 101.
        rect.setLeft(static_cast<int>(bounds.left));
        rect.setTop(static_cast<int>(bounds.top));
        rect.setRight(static_cast<int>(bounds.right));
        rect.setBottom(static_cast<int>(bounds.bottom));
    }
    return m_hasSelection;
}

int32_t CSelectionGetterPlugin::OnRun()
{
    GetSelectionEx();
    return kUserCanceled;
}

void CSelectionGetterPlugin::GetSelectionEx()
{
    ReadImageDocumentDesc const* const document = GetSelectionParams()->documentInfo;
    // A missing document and a missing selection channel both read as no selection.
    ReadChannelDesc const* const selection = document != nullptr ? document->selection : nullptr;
    m_hasSelection = selection != nullptr;
    if (!m_hasSelection)
        return;
    m_selectionRect.setTop(selection->bounds.top);
    m_selectionRect.setLeft(selection->bounds.left);
    m_selectionRect.setBottom(selection->bounds.bottom);
    m_selectionRect.setRight(selection->bounds.right);
}

} // namespace ORV
