/*
 * Routes an item's notifications to its plug-in dialog, or to the base class without one.
 */
#include "Common/Code/GUI/ADM/CPluginDialogItem.h"

#include "Common/Code/GUI/ADM/CPluginDialog.h"

namespace Common::GUI::ADM
{

CPluginDialogItem::CPluginDialogItem(IADMItem item, CPluginDialog* dialog) : BaseADMItem(item, nullptr), m_dialog(dialog) {}

CPluginDialogItem::~CPluginDialogItem() = default;

void CPluginDialogItem::Notify(IADMNotifier notifier)
{
    if (m_dialog != nullptr)
        m_dialog->ItemNotify(*this, notifier);
    else
        DefaultNotify(notifier);
}

void CPluginDialogItem::DefaultNotify(IADMNotifier notifier)
{
    // The qualified call matters: the virtual Notify would lead back to ItemNotify and recurse
    // endlessly.
    BaseADMItem::Notify(notifier);
}

} // namespace Common::GUI::ADM
