#include "Platform/Kozavir/CDialogRunner.h"

#include <QDialog>

namespace Kozavir::QtDialogs
{

CDialogRunner::Runner& CDialogRunner::Installed()
{
    static Runner runner;
    return runner;
}

int CDialogRunner::Run(QDialog& dialog)
{
    Runner const runner = Installed();
    if (runner)
        return runner(dialog);
    return dialog.exec();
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
