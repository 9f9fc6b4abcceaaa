/*
 * Runs a dialog through a replaceable callback kept in one process-wide slot; while the slot is
 * empty, the dialog is not shown but gets the Rejected answer, which is logged and stored in it.
 */
#include "Platform/Kozavir/CDialogRunner.h"

#include <QDialog>
#include <QLoggingCategory>

namespace Kozavir::QtDialogs
{
namespace
{
Q_LOGGING_CATEGORY(lcDialogs, "kozavir.dialogs")
} // namespace

CDialogRunner::Runner& CDialogRunner::Installed()
{
    static Runner runner;
    return runner;
}

int CDialogRunner::Run(QDialog& dialog)
{
    // Works on a copy, so replacing the runner while a dialog is open does not destroy the
    // callable still executing.
    Runner const runner = Installed();
    if (runner)
        return runner(dialog);
    return AnswerUnattended(dialog);
}

int CDialogRunner::UnattendedResult()
{
    return QDialog::Rejected;
}

int CDialogRunner::AnswerUnattended(QDialog& dialog)
{
    int const result = UnattendedResult();
    qCInfo(lcDialogs).noquote() << QStringLiteral("dialog \"%1\" answered unattended, no dialog runner installed -> %2")
                                       .arg(dialog.windowTitle())
                                       .arg(result);
    dialog.setResult(result);
    return result;
}

void CDialogRunner::SetRunner(Runner runner)
{
    Installed() = std::move(runner);
}

bool CDialogRunner::HasRunner()
{
    return static_cast<bool>(Installed());
}

} // namespace Kozavir::QtDialogs
