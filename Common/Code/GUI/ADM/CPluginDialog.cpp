/*
 * Runs a dialog of the current plug-in and lists wrappers for chosen items. A wrapper's
 * notification comes to ItemNotify, which hands it back to the wrapper's default handling unless a
 * derived class overrides it.
 */
#include "Common/Code/GUI/ADM/CPluginDialog.h"

#include "Common/Code/GUI/ADM/ADMSuites.h"
#include "Common/Code/General/CExceptionDialogItemNotFound.h"
#include "Common/Code/Photoshop/CAdobePlugin.h"

namespace Common::GUI::ADM
{

CPluginDialog::CPluginDialog(int dialogID) : m_dialogID(dialogID) {}

CPluginDialog::~CPluginDialog()
{
    // Drops the pointers without deleting the wrappers, which this list does not own.
    m_dialogItems.clear();
}

int CPluginDialog::Modal(char* name, ADMDialogStyle style, int options)
{
    CAdobePlugin* const plugin = CAdobePlugin::GetCurrentPlugin();
    return CBaseADMDialog::Modal(plugin != nullptr ? plugin->GetPluginRef() : nullptr, name, m_dialogID, style, options);
}

ADMItemRef CPluginDialog::GetItem(int id) const
{
    return m_dialog != nullptr ? sADMDialog->GetItem(m_dialog, id) : nullptr;
}

// Needs a live dialog: without a handle GetItem returns null and this throws, just as for an
// unknown ID.
void CPluginDialog::AddDialogItem(int id)
{
    ADMItemRef const item = GetItem(id);
    if (item == nullptr)
        throw CExceptionDialogItemNotFound(CEXCEPTION_LOCATION);
    m_dialogItems.push_back(new CPluginDialogItem(IADMItem(item), this));
}

CPluginDialogItem& CPluginDialog::GetDialogItem(int id) const
{
    for (CPluginDialogItem* item : m_dialogItems)
        if (sADMItem->GetID(*item) == id)
            return *item;
    throw CExceptionDialogItemNotFound(CEXCEPTION_LOCATION);
}

void CPluginDialog::ItemNotify(CPluginDialogItem& item, IADMNotifier& notifier)
{
    item.DefaultNotify(notifier);
}

} // namespace Common::GUI::ADM
