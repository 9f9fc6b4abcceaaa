/*
 * Ties a dialog-manager dialog to a C++ object by storing the object as the dialog's user data.
 * Create or Modal passes the object along, InitProc records the handle and calls Init, and Init
 * installs the remaining callbacks. Each callback then finds the object again with FromDialog and
 * forwards to a virtual method; the base versions of Draw, Track and Notify run the suite's
 * default handling.
 */
#include "Common/Code/GUI/ADM/BaseADMDialog.h"

#include "Common/Code/GUI/ADM/ADMSuites.h"

namespace Common::GUI::ADM
{

BaseADMDialog::BaseADMDialog() : IADMDialog(nullptr), m_modal(false), m_userData(0) {}

BaseADMDialog::~BaseADMDialog()
{
    if (m_dialog == nullptr || m_modal || m_destroyedByDialogManager || sADMDialog == nullptr)
        return;
    ADMDialogRef const dialog = m_dialog;
    sADMDialog->SetUserData(dialog, nullptr);
    sADMDialog->SetDrawProc(dialog, nullptr);
    sADMDialog->SetNotifyProc(dialog, nullptr);
    sADMDialog->SetDestroyProc(dialog, nullptr);
    // Nothing of this object may be reached while the dialog and its items go.
    sADMDialog->SetTrackProc(dialog, nullptr);
    m_dialog = nullptr;
    sADMDialog->Destroy(dialog);
}

void BaseADMDialog::Create(SPPlugin* plugin, char* name, int dialogID, ADMDialogStyle style, int options)
{
    // InitProc runs inside this call, so Init works with a handle it stored itself before the
    // result is assigned below.
    ADMDialogRef const dialog = sADMDialog->Create(plugin, name, dialogID, style, InitProc, this, options);
    m_dialog = dialog;
}

int BaseADMDialog::Modal(SPPlugin* plugin, char* name, int dialogID, ADMDialogStyle style, int options)
{
    // Must be set before the call: DestroyProc runs before Modal returns and would otherwise
    // delete an object that may live on the stack.
    m_modal = true;
    return sADMDialog->Modal(plugin, name, dialogID, style, InitProc, this, options);
}

ADMErr BaseADMDialog::Init()
{
    sADMDialog->SetDrawProc(m_dialog, DrawProc);
    sADMDialog->SetTrackProc(m_dialog, TrackProc);
    sADMDialog->SetNotifyProc(m_dialog, NotifyProc);
    sADMDialog->SetDestroyProc(m_dialog, DestroyProc);
    return kADMNoErr;
}

void BaseADMDialog::Draw(IADMDrawer drawer)
{
    sADMDialog->DefaultDraw(m_dialog, drawer);
}

bool BaseADMDialog::Track(IADMTracker tracker)
{
    return sADMDialog->DefaultTrack(m_dialog, tracker) != 0;
}

void BaseADMDialog::Notify(IADMNotifier notifier)
{
    sADMDialog->DefaultNotify(m_dialog, notifier);
}

void BaseADMDialog::Destroy() {}

IADMItem BaseADMDialog::GetItem(int id) const
{
    return IADMItem(m_dialog != nullptr ? sADMDialog->GetItem(m_dialog, id) : nullptr);
}

BaseADMDialog* BaseADMDialog::FromDialog(ADMDialogRef dialog)
{
    // The cast is valid only for user data that was stored as a BaseADMDialog pointer, as Create
    // and Modal do.
    return sADMDialog != nullptr ? static_cast<BaseADMDialog*>(sADMDialog->GetUserData(dialog)) : nullptr;
}

ADMErr BaseADMDialog::InitProc(ADMDialogRef dialog)
{
    BaseADMDialog* const object = FromDialog(dialog);
    if (object == nullptr)
        return kADMNoErr;
    object->m_dialog = dialog;
    return object->Init();
}

void BaseADMDialog::DrawProc(ADMDialogRef dialog, ADMDrawerRef drawer)
{
    BaseADMDialog* const object = FromDialog(dialog);
    if (object != nullptr && object->m_dialog == dialog)
        object->Draw(drawer);
}

ADMBoolean BaseADMDialog::TrackProc(ADMDialogRef dialog, ADMTrackerRef tracker)
{
    BaseADMDialog* const object = FromDialog(dialog);
    if (object == nullptr || object->m_dialog != dialog)
        return false;
    return object->Track(tracker);
}

void BaseADMDialog::NotifyProc(ADMDialogRef dialog, ADMNotifierRef notifier)
{
    if (BaseADMDialog* const object = FromDialog(dialog))
        object->Notify(notifier);
}

void BaseADMDialog::DestroyProc(ADMDialogRef dialog)
{
    BaseADMDialog* const object = FromDialog(dialog);
    if (object == nullptr)
        return;
    // Cleared first, so a callback arriving during Destroy or the deletion finds no object.
    sADMDialog->SetUserData(dialog, nullptr);
    object->Destroy();
    if (object->m_modal)
    {
        object->m_dialog = nullptr;
        return;
    }
    // The destructors still see the dialog (a palette saves its settings from it).
    object->m_destroyedByDialogManager = true;
    delete object;
}

} // namespace Common::GUI::ADM
