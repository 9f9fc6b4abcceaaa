#pragma once

#include <functional>

class QDialog;

namespace Kozavir::QtDialogs
{

// Runs the platform's own modal dialogs. The product installs a runner that answers them the way
// it answers its own dialogs (scripted in tests, by the user otherwise); without one a dialog runs
// its own modal loop.
class CDialogRunner
{
public:
    using Runner = std::function<int(QDialog&)>;

    // The dialog's result (QDialog::Accepted or Rejected, or what the runner answers).
    static int Run(QDialog& dialog);
    // An empty runner returns to the dialog's own modal loop.
    static void SetRunner(Runner runner);
    static bool HasRunner();

private:
    static Runner& Installed();
};

} // namespace Kozavir::QtDialogs
