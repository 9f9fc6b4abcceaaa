#pragma once

#include "Common/Code/GUI/ADM/CBaseADMDialog.h"
#include "Common/Code/GUI/ADM/CPluginDialogItem.h"

#include <vector>

namespace Common::GUI::ADM
{

// A dialog of the current plug-in, identified by its dialog resource ID, with item wrappers whose
// notifications it receives. The wrappers belong to the dialog manager (their items' destroy
// callbacks delete them); the list only refers to them.
class CPluginDialog : public CBaseADMDialog
{
public:
    explicit CPluginDialog(int dialogID);
    ~CPluginDialog() override;

    using CBaseADMDialog::Modal;
    // Runs the dialog of the current plug-in with the stored dialog ID.
    int Modal(char* name, ADMDialogStyle style, int options);

    // The item with that ID, or null.
    ADMItemRef GetItem(int id) const;
    // Throws CExceptionDialogItemNotFound for an ID the dialog lacks.
    void AddDialogItem(int id);
    // The first listed wrapper of the item with that ID; throws CExceptionDialogItemNotFound.
    CPluginDialogItem& GetDialogItem(int id) const;
    // Every notification of a listed wrapper; the default is the dialog manager's own handling.
    virtual void ItemNotify(CPluginDialogItem& item, IADMNotifier& notifier);

    int GetDialogID() const { return m_dialogID; }
    std::vector<CPluginDialogItem*> const& GetDialogItems() const { return m_dialogItems; }

private:
    std::vector<CPluginDialogItem*> m_dialogItems;
    int m_dialogID;
};

} // namespace Common::GUI::ADM
