/*
 * Binds a C++ wrapper to a dialog-manager item through the item's user data. The wrapper either
 * takes over an existing item in its constructor or makes a new one with Create; both install the
 * same callbacks. Each callback recovers the wrapper with FromItem and forwards to a virtual
 * method, and the base versions of drawing, tracking, notifying and text conversion fall back on
 * the suite's defaults.
 */
#include "Common/Code/GUI/ADM/BaseADMItem.h"

#include "Common/Code/GUI/ADM/ADMSuites.h"

namespace Common::GUI::ADM
{

BaseADMItem::BaseADMItem(IADMItem item, void* userData) : IADMItem(item.GetHandle()), m_userData(userData)
{
    if (m_item != nullptr)
    {
        sADMItem->SetUserData(m_item, this);
        InstallProcedures();
    }
}

BaseADMItem::~BaseADMItem()
{
    // The item itself stays alive. Its user data and all six callbacks are cleared so that it
    // cannot call into freed memory.
    if (sADMItem != nullptr && m_item != nullptr)
    {
        sADMItem->SetUserData(m_item, nullptr);
        sADMItem->SetDrawProc(m_item, nullptr);
        sADMItem->SetTrackProc(m_item, nullptr);
        sADMItem->SetNotifyProc(m_item, nullptr);
        sADMItem->SetDestroyProc(m_item, nullptr);
        sADMItem->SetTextToFloatProc(m_item, nullptr);
        sADMItem->SetFloatToTextProc(m_item, nullptr);
    }
    m_item = nullptr;
}

void BaseADMItem::InstallProcedures()
{
    sADMItem->SetDrawProc(m_item, DrawProc);
    sADMItem->SetTrackProc(m_item, TrackProc);
    sADMItem->SetNotifyProc(m_item, NotifyProc);
    sADMItem->SetDestroyProc(m_item, DestroyProc);
    sADMItem->SetTextToFloatProc(m_item, TextToFloatProc);
    sADMItem->SetFloatToTextProc(m_item, FloatToTextProc);
}

ADMItemRef BaseADMItem::Create(ADMDialogRef dialog, IADMRect const& bounds, char const* itemType, int itemID)
{
    ADMRect const rect = bounds;
    // InitProc runs within this call, so Init sees m_item set while the other callbacks are not
    // yet installed.
    m_item = sADMItem->Create(dialog, itemID, itemType, &rect, InitProc, this, 0);
    if (m_item != nullptr)
        InstallProcedures();
    return m_item;
}

ADMErr BaseADMItem::Init()
{
    return kADMNoErr;
}

void BaseADMItem::Draw(IADMDrawer drawer)
{
    sADMItem->DefaultDraw(m_item, drawer);
}

bool BaseADMItem::Track(IADMTracker tracker)
{
    return sADMItem->DefaultTrack(m_item, tracker) != 0;
}

void BaseADMItem::Notify(IADMNotifier notifier)
{
    sADMItem->DefaultNotify(m_item, notifier);
}

bool BaseADMItem::TextToFloat(char const* text, float& value)
{
    return sADMItem->DefaultTextToFloat(m_item, text, &value) != 0;
}

bool BaseADMItem::FloatToText(float value, char* text, int maxLength)
{
    return sADMItem->DefaultFloatToText(m_item, value, text, maxLength) != 0;
}

// DrawProc comes through here rather than calling Draw directly, so a derived class can add steps
// around the drawing without replacing Draw.
void BaseADMItem::BaseDraw(IADMDrawer drawer)
{
    Draw(drawer);
}

BaseADMItem* BaseADMItem::FromItem(ADMItemRef item)
{
    return sADMItem != nullptr ? static_cast<BaseADMItem*>(sADMItem->GetUserData(item)) : nullptr;
}

ADMErr BaseADMItem::InitProc(ADMItemRef item)
{
    BaseADMItem* const wrapper = FromItem(item);
    if (wrapper == nullptr)
        return kADMNoErr;
    wrapper->m_item = item;
    return wrapper->Init();
}

void BaseADMItem::DrawProc(ADMItemRef item, ADMDrawerRef drawer)
{
    BaseADMItem* const wrapper = FromItem(item);
    if (wrapper != nullptr && sADMItem->GetDialog(item) != nullptr)
        wrapper->BaseDraw(drawer);
}

ADMBoolean BaseADMItem::TrackProc(ADMItemRef item, ADMTrackerRef tracker)
{
    BaseADMItem* const wrapper = FromItem(item);
    if (wrapper == nullptr || sADMItem->GetDialog(item) == nullptr)
        return false;
    return wrapper->Track(tracker);
}

ADMErr BaseADMItem::NotifyProc(ADMItemRef item, ADMNotifierRef notifier)
{
    if (BaseADMItem* const wrapper = FromItem(item))
        wrapper->Notify(notifier);
    // Notify returns nothing, so the dialog manager is told of success whatever the wrapper did.
    return kADMNoErr;
}

void BaseADMItem::DestroyProc(ADMItemRef item)
{
    // For an item without a wrapper this deletes null, which does nothing. Otherwise the
    // destructor still holds the handle and detaches the callbacks.
    delete FromItem(item);
}

ADMBoolean BaseADMItem::TextToFloatProc(ADMItemRef item, char const* text, float* value)
{
    BaseADMItem* const wrapper = FromItem(item);
    // The pointer is tested before it is dereferenced into the reference TextToFloat expects; a
    // null one counts as a failed conversion.
    return wrapper != nullptr && value != nullptr && wrapper->TextToFloat(text, *value);
}

ADMBoolean BaseADMItem::FloatToTextProc(ADMItemRef item, float value, char* text, int32_t maxLength)
{
    BaseADMItem* const wrapper = FromItem(item);
    return wrapper != nullptr && wrapper->FloatToText(value, text, maxLength);
}

} // namespace Common::GUI::ADM
