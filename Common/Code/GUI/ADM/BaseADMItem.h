#pragma once

#include "Common/Code/GUI/ADM/IADMDrawer.h"
#include "Common/Code/GUI/ADM/IADMItem.h"
#include "Common/Code/GUI/ADM/IADMNotifier.h"
#include "Common/Code/GUI/ADM/IADMRect.h"
#include "Common/Code/GUI/ADM/IADMTracker.h"

#include <cstdint>

namespace Common::GUI::ADM
{

// An item wrapper that is the item's user data and turns the item's callbacks into virtual calls.
// Wrappers are made with new and belong to the dialog manager once installed: the item's destroy
// callback deletes them. Deleting one earlier detaches it from its item first.
class BaseADMItem : public IADMItem
{
public:
    BaseADMItem(IADMItem item, void* userData);
    ~BaseADMItem() override;
    BaseADMItem(BaseADMItem const&) = delete;
    BaseADMItem& operator=(BaseADMItem const&) = delete;

    virtual ADMErr Init();
    virtual void Draw(IADMDrawer drawer);
    virtual bool Track(IADMTracker tracker);
    virtual void Notify(IADMNotifier notifier);
    virtual bool TextToFloat(char const* text, float& value);
    virtual bool FloatToText(float value, char* text, int maxLength);
    virtual void BaseDraw(IADMDrawer drawer);
    // Makes a new item in the dialog with this wrapper as its user data; the new handle, or null.
    virtual ADMItemRef Create(ADMDialogRef dialog, IADMRect const& bounds, char const* itemType, int itemID);

    void* GetUserData() const { return m_userData; }

    static ADMErr InitProc(ADMItemRef item);
    // Draw and track calls for an item whose dialog is gone are ignored.
    static void DrawProc(ADMItemRef item, ADMDrawerRef drawer);
    static ADMBoolean TrackProc(ADMItemRef item, ADMTrackerRef tracker);
    static ADMErr NotifyProc(ADMItemRef item, ADMNotifierRef notifier);
    static void DestroyProc(ADMItemRef item);
    static ADMBoolean TextToFloatProc(ADMItemRef item, char const* text, float* value);
    static ADMBoolean FloatToTextProc(ADMItemRef item, float value, char* text, int32_t maxLength);

protected:
    static BaseADMItem* FromItem(ADMItemRef item);
    void InstallProcedures();

private:
    int32_t m_reserved = 0;
    void* m_userData;
};

} // namespace Common::GUI::ADM
