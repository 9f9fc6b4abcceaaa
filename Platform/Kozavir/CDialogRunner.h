#pragma once

#include <functional>

class QDialog;

namespace Kozavir::QtDialogs
{

// Runs the platform's own modal dialogs. The product installs a runner that answers them the way
// it answers its own dialogs (scripted in tests and unattended runs, by the user in the window
// mode). Without a runner nobody is there to answer: the dialog is never shown, it is answered at
// once as an unattended dialog is (Rejected), and a line says so in the log.
class CDialogRunner
{
public:
    using Runner = std::function<int(QDialog&)>;

    // The dialog's result (QDialog::Accepted or Rejected, or what the runner answers).
    static int Run(QDialog& dialog);
    // An empty runner removes the installed one.
    static void SetRunner(Runner runner);
    static bool HasRunner();

    // The answer of a dialog run without a runner.
    static int UnattendedResult();

private:
    static Runner& Installed();
    static int AnswerUnattended(QDialog& dialog);
};

} // namespace Kozavir::QtDialogs
