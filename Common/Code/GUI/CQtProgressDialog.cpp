/*
 * Runs the shared dialog from its delay to its Cancel without a timer of its own. The label and
 * value setters change a widget and go through UpdateShownProgress, which handles pending events,
 * shows the dialog once the delay is over and passes text and percent to the responder. Maximums
 * take the shorter way through UpdateDialog, and the finish methods do neither. A click on Cancel
 * merely sets a flag, which the working code has to ask for through IsCanceled.
 */
#include "Common/Code/GUI/CQtProgressDialog.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

#include <algorithm>

#include "Common/Code/GUI/CApplication.h"
#include "Common/Code/GUI/CMillisecondClock.h"
#include "Common/Code/GUI/CResponder.h"
#include "Common/Code/GUI/QtDialogExecWrapper.h"

namespace Common::GUI
{
namespace
{
constexpr int kDialogWidth = 500;
constexpr int kHeightWithSecondary = 108;
constexpr int kHeightWithoutSecondary = 68;

// How far the bar is, in whole percent.
int PercentOf(QProgressBar const& bar)
{
    // 64 bits keep the difference and the later multiplication by 100 from overflowing an int.
    qint64 const span = static_cast<qint64>(bar.maximum()) - bar.minimum();
    if (span <= 0)
        return 0;
    // A reset bar holds a value one below its minimum, which becomes 0 here. The division rounds
    // down, so 199 of 200 gives 99, and 100 means a full bar.
    qint64 const done = std::clamp<qint64>(static_cast<qint64>(bar.value()) - bar.minimum(), 0, span);
    return static_cast<int>(done * 100 / span);
}
} // namespace

CQtProgressDialog::CQtProgressDialog(QWidget* parent, bool showCancel, int delay)
    : CQtProgressDialogBase(parent, nullptr, true), m_started(false), m_startTime(0), m_delay(delay),
      m_canceled(false)
{
    QtDialogExecWrapper::mac_set_modal_state(true);
    if (!showCancel)
        m_cancelButton->hide();
    ShowSecondary(false);
    connect(m_cancelButton, &QToolButton::clicked, this, &CQtProgressDialog::CancelButtonClicked);
}

CQtProgressDialog::~CQtProgressDialog()
{
    QtDialogExecWrapper::mac_set_modal_state(false);
}

void CQtProgressDialog::show()
{
    // A second call leaves the start time alone, so the delay is not stretched.
    if (!m_started && !isVisible())
    {
        m_started = true;
        m_startTime = CMillisecondClock::Now();
    }
}

void CQtProgressDialog::UpdateDialog()
{
    // Until the dialog shows, no click or key may reach the windows behind it while the work runs.
    CApplication::ProcessPendingEvents(isVisible());
    // The time is looked at just when an update comes: with a delay of 3000, updates at 2900 and
    // 3400 milliseconds show the dialog at 3400.
    if (m_started && !isVisible() && CMillisecondClock::Now() - m_startTime >= m_delay)
        ShowDialog();
}

void CQtProgressDialog::UpdateShownProgress()
{
    UpdateDialog();
    CResponder::Get().NoteProgress(*this, ProgressText(), PercentOf(*m_mainProgress), m_cancelButton);
}

QString CQtProgressDialog::ProgressText() const
{
    QString text = m_mainLabel->text();
    // isHidden tells whether the row itself was hidden; isVisible would be false for as long as
    // the dialog waits for its delay. For example, "Loading" with "Meshes" at 1 of 4 gives
    // "Loading / 25% Meshes".
    if (!m_secondaryLabel->isHidden() && !m_secondaryLabel->text().isEmpty())
        text += QStringLiteral(" / %1% %2").arg(PercentOf(*m_secondaryProgress)).arg(m_secondaryLabel->text());
    return text;
}

void CQtProgressDialog::ShowDialog()
{
    QApplication::restoreOverrideCursor();
    // Named with its class, because this class's own show() does no more than start the delay.
    QDialog::show();
    setSizeGripEnabled(false);
    setFixedSize(size());
    CResponder::Get().Note(QStringLiteral("progress dialog shown: %1").arg(m_mainLabel->text()));
    // Drawn at once, not at the next pass of the loop, which long work may not reach for a while.
    CApplication::ProcessPendingEvents(true);
}

void CQtProgressDialog::ShowSecondary(bool show)
{
    m_secondaryLabel->setVisible(show);
    m_secondaryProgress->setVisible(show);
    setFixedSize(kDialogWidth, show ? kHeightWithSecondary : kHeightWithoutSecondary);
}

void CQtProgressDialog::SetMainLabel(CString const& label)
{
    m_mainLabel->setText(label);
    UpdateShownProgress();
}

void CQtProgressDialog::SetMainProgressMax(int maximum)
{
    m_mainProgress->setRange(0, maximum);
    UpdateDialog();
}

void CQtProgressDialog::SetMainProgress(int value)
{
    m_mainProgress->setValue(value);
    UpdateShownProgress();
}

void CQtProgressDialog::SetSecondaryLabel(CString const& label)
{
    m_secondaryLabel->setText(label);
    ShowSecondary(!label.isEmpty());
    UpdateShownProgress();
}

void CQtProgressDialog::SetSecondaryProgressMax(int maximum)
{
    m_secondaryProgress->setRange(0, maximum);
    UpdateDialog();
}

void CQtProgressDialog::SetSecondaryProgress(int value)
{
    m_secondaryProgress->setValue(value);
    UpdateShownProgress();
}

void CQtProgressDialog::FinishMainTask()
{
    // A range of 0 to 1 with the value 1 is a full bar whatever the maximum was, even 0.
    m_mainProgress->setRange(0, 1);
    m_mainProgress->setValue(1);
}

void CQtProgressDialog::FinishSecondaryTask()
{
    m_secondaryProgress->setRange(0, 1);
    m_secondaryProgress->setValue(1);
}

void CQtProgressDialog::CancelButtonClicked()
{
    m_canceled = true;
}

bool CQtProgressDialog::IsMouseOverCancelButton(QPoint const* globalPoint) const
{
    if (!m_cancelButton)
        return false;
    QPoint const local = m_cancelButton->mapFromGlobal(globalPoint ? *globalPoint : QCursor::pos());
    return local.x() >= 0 && local.y() >= 0 && local.x() <= m_cancelButton->width() &&
           local.y() <= m_cancelButton->height();
}

} // namespace Common::GUI
