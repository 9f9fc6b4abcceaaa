#pragma once

#include <QPoint>

#include "Common/Code/GUI/CQtProgressDialogBase.h"
#include "Common/Code/General/CString.h"

namespace Common::GUI
{

// The shared progress dialog. It appears only once its delay has passed since show() and a label
// or bar changes; while it exists the host's menus are held modal. Every change processes the
// pending events, so that the windows repaint and Cancel can be clicked, and is told to the
// responder, which logs it and may click Cancel for a script.
class CQtProgressDialog : public CQtProgressDialogBase
{
    Q_OBJECT
public:
    CQtProgressDialog(QWidget* parent, bool showCancel, int delay);
    ~CQtProgressDialog() override;

    // Starts the delay; the dialog itself is not shown yet.
    void show();
    void UpdateDialog();
    // UpdateDialog, then the responder hears the text and the bar (a maximum alone is no change
    // to tell: its value follows).
    void UpdateShownProgress();
    void ShowDialog();
    void ShowSecondary(bool show);

    void SetMainLabel(CString const& label);
    void SetMainProgressMax(int maximum);
    void SetMainProgress(int value);
    void SetSecondaryLabel(CString const& label);
    void SetSecondaryProgressMax(int maximum);
    void SetSecondaryProgress(int value);
    void FinishMainTask();
    void FinishSecondaryTask();

    bool IsCanceled() const { return m_canceled; }
    // Whether the point (global coordinates; the cursor when null) is over the cancel button,
    // its far edges included.
    bool IsMouseOverCancelButton(QPoint const* globalPoint) const;

    bool IsDelayStarted() const { return m_started; }
    // The main row's text; with the secondary row shown, its percent and text after a slash.
    QString ProgressText() const;

public slots:
    void CancelButtonClicked() override;

private:
    bool m_started;
    qint64 m_startTime;
    int m_delay;
    bool m_canceled;
};

} // namespace Common::GUI
