#pragma once

#include "Common/Code/GUI/ADM/BaseADMItem.h"

namespace Common::GUI::ADM
{

class CPluginDialog;

// An item wrapper listed by a plug-in dialog: every notification of the item goes to the dialog.
class CPluginDialogItem : public BaseADMItem
{
public:
    CPluginDialogItem(IADMItem item, CPluginDialog* dialog);
    ~CPluginDialogItem() override;

    void Notify(IADMNotifier notifier) override;
    // The dialog manager's own handling of the notification.
    void DefaultNotify(IADMNotifier notifier);

    CPluginDialog* GetPluginDialog() const { return m_dialog; }

private:
    CPluginDialog* m_dialog;
};

} // namespace Common::GUI::ADM
