/*
 * Turns user changes of ADM items into palette events. The constructor registers the item, then
 * looks up its ADM handle to attach the notify procedure. That procedure maps the handle back to
 * the palette item, posts the event and processes the queue at once.
 */
#include "Common/Code/GUI/ADM/CPaletteItem.h"

#include "Common/Code/Events/CEventDispatcher.h"
#include "Common/Code/Events/CPaletteItemChangedEvent.h"
#include "Common/Code/Events/CPaletteItemList.h"
#include "Common/Code/GUI/ADM/ADMSuites.h"
#include "Common/Code/GUI/ADM/CADMPaletteDialog.h"
#include "Common/Code/GUI/ADM/CADMPaletteItemHandleFinder.h"
#include "Common/Code/General/CException.h"
#include "Platform/Carbon/CarbonTime.h"

#include <QtGlobal>

#include <exception>

namespace Common::GUI
{

CPaletteItem::CPaletteItem(CPaletteDialog& palette, int itemID) : m_palette(palette), m_itemID(itemID)
{
    ADM::CADMPaletteItemHandleFinder::Install();
    CPaletteItemList::Get()->RegisterItem(*this);
    // If no handle is found, the item stays registered but gets no notify procedure.
    if (ADMItemRef const item = ADM::CADMPaletteItemHandleFinder::Instance().FindItemHandle(*this))
        sADMItem->SetNotifyProc(item, CPaletteItemNotifyProc);
}

CPaletteItem::~CPaletteItem() = default;

void CPaletteItem::ResetDebounce()
{
    s_lastItemClicked = nullptr;
    s_lastNotificationTime = 0;
}

ADMErr CPaletteItem::CPaletteItemNotifyProc(ADMItemRef item, ADMNotifierRef notifier)
{
    if (sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier) == 0)
        return kADMNoErr;
    uint32_t const now = TickCount();
    // Unsigned subtraction survives a wrap of the tick counter: from 0xFFFFFFF6 to 20 is 30 ticks,
    // or 0.5 seconds.
    float const elapsed = static_cast<float>(now - s_lastNotificationTime) / kOSTicksPerSecond;
    // Dropped changes also restart the interval: of changes to one item at 0, 0.8 and 1.6 seconds
    // only the first is raised. A gap of exactly 60 ticks is still dropped.
    s_lastNotificationTime = now;
    bool const raise = item != s_lastItemClicked || elapsed > 1.0f;
    s_lastItemClicked = item;
    if (!raise)
        return kADMNoErr;
    // A handle nobody registered has no palette item: there is nothing to tell.
    CPaletteItem* const paletteItem = CPaletteItemList::Get()->GetPaletteItem(item);
    if (paletteItem == nullptr)
        return kADMNoErr;
    try
    {
        Events::CEventDispatcher::PostEvent(new Events::Palette::CPaletteItemChangedEvent(paletteItem->GetDialog(), *paletteItem));
        Events::CEventDispatcher::ProcessEvents();
    }
    catch (CException const& error)
    {
        error.ReportError("Error");
    }
    catch (std::exception const& error)
    {
        // Nothing may travel into the dialog manager.
        qWarning("Palette item change failed: %s", error.what());
    }
    catch (...)
    {
        qWarning("Palette item change failed with an unknown error");
    }
    return kADMNoErr;
}

} // namespace Common::GUI
