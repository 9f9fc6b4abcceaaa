#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include "Common/Code/GUI/CProgress.h"

namespace Common::GUI
{

class CQtProgressDialog;

// Progress shown in the shared Qt progress dialog. The first task of any object creates the dialog
// (its owner) and starts its three-second delay; the owner's last task closes it.
class CQtProgress : public CProgress
{
public:
    static constexpr int kDialogDelay = 3000;

    CQtProgress(QWidget* parent, bool showCancel);
    ~CQtProgress() override;

    // False while no dialog exists.
    bool IsCanceled() const override;
    void SetLabel(CString const& label) override;

    static CQtProgressDialog* GetDialog() { return s_dialog; }
    // The parent a new dialog takes: the parent remembered last, or null.
    static QWidget* GetParent();

protected:
    void EndDialog() override;
    void FinishTask(CProgressTask const& task) override;
    void StartDialog() override;
    void UpdateProgressDialog(CProgressTask const& task) override;
    void RefreshDialog(CProgressTask const& task) override;
    void DisableProgressCancel() override {}

private:
    bool ShouldRememberParent(QWidget* parent) const;

    static inline CQtProgressDialog* s_dialog = nullptr;
    // Widgets may go away while remembered; a gone one reads as null.
    static QList<QPointer<QWidget>>& ParentList();

    bool m_parentPushed;
    int m_dialogDelay;
};

} // namespace Common::GUI
