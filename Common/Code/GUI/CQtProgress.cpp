/*
 * Feeds the tasks of progress objects into one dialog that these objects share through a static
 * pointer. The object whose StartDialog finds no dialog creates it and becomes its owner;
 * EndDialog does nothing for the others. Labels, maximums and values go to the main or the
 * secondary row by the task's type and do not reach the screen while there is no dialog. A static
 * list holds the parents remembered by living objects, and its last entry becomes the parent of
 * the next dialog.
 */
#include "Common/Code/GUI/CQtProgress.h"

#include "Common/Code/GUI/CApplication.h"
#include "Common/Code/GUI/CParentWindow.h"
#include "Common/Code/GUI/CQtProgressDialog.h"

namespace Common::GUI
{
namespace
{
// The delay before the dialog shows: always kDialogDelay for a user. Tests that need to see the
// dialog of a short piece of work set ORVELLA_PROGRESS_DELAY_MS (0 or more milliseconds).
int DialogDelay()
{
    bool read = false;
    int const delay = qEnvironmentVariableIntValue("ORVELLA_PROGRESS_DELAY_MS", &read);
    // A value of 0 is taken, while -5, text that is no number or a missing variable gives
    // kDialogDelay.
    return read && delay >= 0 ? delay : CQtProgress::kDialogDelay;
}

// Widgets of one native window share its window; comparing the windows avoids asking Qt for a
// native id, which would make the widget native.
bool ShareWindow(QWidget const* a, QWidget const* b)
{
    return a && b && a->window() == b->window();
}
} // namespace

CQtProgress::CQtProgress(QWidget* parent, bool showCancel)
    : CProgress(showCancel), m_parentPushed(false), m_dialogDelay(DialogDelay())
{
    if (parent && ShouldRememberParent(parent))
    {
        ParentList().append(QPointer<QWidget>(parent));
        m_parentPushed = true;
    }
}

CQtProgress::~CQtProgress()
{
    // The tasks are ended here, while this class's overrides still answer virtual calls. No
    // exception may leave a destructor, hence the catch-all.
    try
    {
        while (AreTasksRemaining())
            End();
    }
    catch (...)
    {
        AbandonTasks();
    }
    // The last entry goes without a check of whose it is, so objects that remembered a parent must
    // be destroyed in the reverse order of their construction.
    if (m_parentPushed && !ParentList().isEmpty())
        ParentList().removeLast();
}

QList<QPointer<QWidget>>& CQtProgress::ParentList()
{
    static QList<QPointer<QWidget>> list;
    return list;
}

QWidget* CQtProgress::GetParent()
{
    return ParentList().isEmpty() ? nullptr : ParentList().last().data();
}

bool CQtProgress::ShouldRememberParent(QWidget* parent) const
{
    if (ParentList().isEmpty())
        return true;
    QWidget const* const last = ParentList().last().data();
    if (ShareWindow(parent, last))
        return false;
    QString const hostWindowName = CParentWindow::GetWindowName();
    bool const bothHostWindow =
        parent->objectName() == hostWindowName && last && last->objectName() == hostWindowName;
    // The list is not empty here: a parent from another window is added just while no dialog is
    // up, and two widgets with the host window's name count as one.
    return !s_dialog && !bothHostWindow;
}

bool CQtProgress::IsCanceled() const
{
    return s_dialog && s_dialog->IsCanceled();
}

void CQtProgress::SetLabel(CString const& label)
{
    CProgressTask* const task = GetCurrentTask();
    if (!task)
        return;
    task->SetLabel(label);
    if (!s_dialog)
        return;
    if (task->GetType() == eMainTask)
        s_dialog->SetMainLabel(label);
    else
        s_dialog->SetSecondaryLabel(label);
}

void CQtProgress::StartDialog()
{
    // Without a Qt application there is nothing to show the progress in.
    if (s_dialog || !CApplication::Exists())
        return;
    SetDialogOwner(true);
    s_dialog = new CQtProgressDialog(GetParent(), ShouldShowCancel(), m_dialogDelay);
    s_dialog->show();
}

void CQtProgress::EndDialog()
{
    if (!IsDialogOwner() || !s_dialog)
        return;
    CApplication::ProcessPendingEvents(false);
    CQtProgressDialog* const dialog = s_dialog;
    // Cleared before the delete, so that calls arriving during the destruction or the event pass
    // after it find no dialog.
    s_dialog = nullptr;
    delete dialog;
    CApplication::ProcessPendingEvents(false);
    SetDialogOwner(false);
}

void CQtProgress::RefreshDialog(CProgressTask const& task)
{
    if (s_dialog)
    {
        if (task.GetType() == eMainTask)
            s_dialog->SetMainLabel(task.GetLabel());
        else
            s_dialog->SetSecondaryLabel(task.GetLabel());
    }
    UpdateProgressDialog(task);
}

void CQtProgress::UpdateProgressDialog(CProgressTask const& task)
{
    if (!s_dialog)
        return;
    if (task.GetType() == eMainTask)
    {
        // The maximum goes first, because a QProgressBar ignores a value outside its range: 150 of
        // 200 would be lost on a bar still at 0 to 100.
        s_dialog->SetMainProgressMax(task.GetMaximum());
        s_dialog->SetMainProgress(task.GetValue());
    }
    else
    {
        s_dialog->SetSecondaryProgressMax(task.GetMaximum());
        s_dialog->SetSecondaryProgress(task.GetValue());
    }
}

void CQtProgress::FinishTask(CProgressTask const& task)
{
    if (!s_dialog)
        return;
    if (task.GetType() == eMainTask)
        s_dialog->FinishMainTask();
    else
        s_dialog->FinishSecondaryTask();
}

} // namespace Common::GUI
