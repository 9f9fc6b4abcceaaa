#pragma once

#include "Common/Code/GUI/ADM/IADMDialog.h"
#include "Common/Code/GUI/ADM/IADMDrawer.h"
#include "Common/Code/GUI/ADM/IADMItem.h"
#include "Common/Code/GUI/ADM/IADMNotifier.h"
#include "Common/Code/GUI/ADM/IADMTracker.h"
#include "Platform/Photoshop/PITypes.h"

#include <cstdint>

namespace Common::GUI::ADM
{

// A dialog of the dialog manager that is its dialog's user data and turns the dialog's callbacks
// into virtual calls. Who deletes it: a modeless object (made with new, then Create) is deleted
// by its dialog's destroy callback; a modal one (usually on the caller's stack) only loses its
// handle there. Deleting a modeless object that still holds its dialog destroys the dialog.
class BaseADMDialog : public IADMDialog
{
public:
    BaseADMDialog();
    ~BaseADMDialog() override;
    BaseADMDialog(BaseADMDialog const&) = delete;
    BaseADMDialog& operator=(BaseADMDialog const&) = delete;

    virtual ADMErr Init();
    virtual void Draw(IADMDrawer drawer);
    virtual bool Track(IADMTracker tracker);
    virtual void Notify(IADMNotifier notifier);
    virtual void Destroy();
    virtual void Create(SPPlugin* plugin, char* name, int dialogID, ADMDialogStyle style, int options);
    // Runs the dialog to its end; the ID of the item that closed it.
    virtual int Modal(SPPlugin* plugin, char* name, int dialogID, ADMDialogStyle style, int options);

    IADMDialog GetDialog() const { return IADMDialog(m_dialog); }
    IADMItem GetItem(int id) const;
    bool IsModal() const { return m_modal; }

    static ADMErr InitProc(ADMDialogRef dialog);
    static void DrawProc(ADMDialogRef dialog, ADMDrawerRef drawer);
    static ADMBoolean TrackProc(ADMDialogRef dialog, ADMTrackerRef tracker);
    static void NotifyProc(ADMDialogRef dialog, ADMNotifierRef notifier);
    static void DestroyProc(ADMDialogRef dialog);

protected:
    static BaseADMDialog* FromDialog(ADMDialogRef dialog);

private:
    bool m_modal;
    intptr_t m_userData;
    // Set while the dialog manager's destroy callback deletes this object: the dialog is going
    // already and must not be destroyed again.
    bool m_destroyedByDialogManager = false;
};

} // namespace Common::GUI::ADM
