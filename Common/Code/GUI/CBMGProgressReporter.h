#pragma once

#include "Common/Code/GUI/CQtProgress.h"
#include "Common/Code/General/CString.h"
#include "Platform/RezIvur/BProgressReporter.h"

namespace Common::Geo
{

// Lets a long operation of the coordinate platform drive the shared progress dialog, as an
// automatic task, with a Cancel button when asked for. A count of unknown total wraps around a bar
// of 10000.
class CBMGProgressReporter : public RezIvur::BProgressReporter
{
public:
    static constexpr unsigned long kUnknownTotal = 10000;

    CBMGProgressReporter(QWidget* parent, CString const& label, int interval, bool showCancel = false);
    ~CBMGProgressReporter() override;

    // Goes on until the user cancels in the dialog.
    bool Report(unsigned long done, unsigned long total) const override;
    bool IsCanceled() const { return m_progress.IsCanceled(); }
    void SetLabel(CString const& label);

    GUI::CQtProgress const& GetProgress() const { return m_progress; }

private:
    // Reporting is a const call of the platform but opens and moves the task.
    mutable GUI::CQtProgress m_progress;
    mutable bool m_started;
    CString m_label;
};

} // namespace Common::Geo
