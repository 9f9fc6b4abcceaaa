#include "Common/Code/GUI/CQtProgressDialog.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

#include "Common/Code/GUI/CApplication.h"
#include "Common/Code/GUI/CMillisecondClock.h"
#include "Common/Code/GUI/QtDialogExecWrapper.h"

namespace Common::GUI
{
namespace
{
constexpr int kDialogWidth = 500;
constexpr int kHeightWithSecondary = 108;
constexpr int kHeightWithoutSecondary = 68;

void ProcessPendingEvents()
{
    if (CApplication* const application = CApplication::Get())
        application->ProcessEvents(false);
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
    if (!m_started && !isVisible())
    {
        m_started = true;
        m_startTime = CMillisecondClock::Now();
    }
}

void CQtProgressDialog::UpdateDialog()
{
    ProcessPendingEvents();
    if (m_started && !isVisible() && CMillisecondClock::Now() - m_startTime >= m_delay)
        ShowDialog();
}

void CQtProgressDialog::ShowDialog()
{
    QApplication::restoreOverrideCursor();
    QDialog::show();
    setSizeGripEnabled(false);
    setFixedSize(size());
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
    UpdateDialog();
}

void CQtProgressDialog::SetMainProgressMax(int maximum)
{
    m_mainProgress->setRange(0, maximum);
    UpdateDialog();
}

void CQtProgressDialog::SetMainProgress(int value)
{
    m_mainProgress->setValue(value);
    UpdateDialog();
}

void CQtProgressDialog::SetSecondaryLabel(CString const& label)
{
    m_secondaryLabel->setText(label);
    ShowSecondary(!label.isEmpty());
    UpdateDialog();
}

void CQtProgressDialog::SetSecondaryProgressMax(int maximum)
{
    m_secondaryProgress->setRange(0, maximum);
    UpdateDialog();
}

void CQtProgressDialog::SetSecondaryProgress(int value)
{
    m_secondaryProgress->setValue(value);
    UpdateDialog();
}

void CQtProgressDialog::FinishMainTask()
{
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
