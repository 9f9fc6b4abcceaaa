#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QToolButton;
class QVBoxLayout;
class QHBoxLayout;

// The progress dialog's form: a main label, the main bar with a small cancel button beside it, and
// a secondary label and bar below.
class CQtProgressDialogBase : public QDialog
{
    Q_OBJECT
public:
    explicit CQtProgressDialogBase(QWidget* parent = nullptr, char const* name = nullptr, bool modal = false,
                                   Qt::WindowFlags flags = Qt::WindowFlags());
    ~CQtProgressDialogBase() override;

    QLabel* m_mainLabel;
    QProgressBar* m_mainProgress;
    QToolButton* m_cancelButton;
    QLabel* m_secondaryLabel;
    QProgressBar* m_secondaryProgress;

public slots:
    virtual void CancelButtonClicked();

protected:
    QVBoxLayout* CQtProgressDialogBaseLayout;
    QHBoxLayout* m_mainLayout;

protected slots:
    virtual void languageChange();

private:
    // The cancel button's picture, drawn here: a 16 x 16 picture with transparency.
    static QPixmap CancelPicture();
};
