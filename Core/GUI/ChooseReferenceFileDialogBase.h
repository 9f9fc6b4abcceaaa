#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The reference-file chooser's form: the explanation, the list of files, the check box of the
// default format, and OK and Cancel at the right. The handlers are left to the dialog that
// derives from it.
class ChooseReferenceFileDialogBase : public QDialog
{
    Q_OBJECT
public:
    explicit ChooseReferenceFileDialogBase(QWidget* parent = nullptr, char const* name = nullptr, bool modal = false,
                                           Qt::WindowFlags flags = Qt::WindowFlags());
    ~ChooseReferenceFileDialogBase() override;

    QPushButton* OKButton;
    QPushButton* CancelButton;
    QComboBox* referenceFilesCombobox;
    QLabel* textLabel2;
    QCheckBox* useDefaultCheckbox;

public slots:
    virtual void OnReferenceFilesChanged(QString const& text);
    virtual void OnUseDefaultReferenceChanged(int state);
    virtual void OnOKButton();

protected:
    QGridLayout* CChooseReferenceDialogBaseLayout;
    QVBoxLayout* layout3;

protected slots:
    virtual void languageChange();
};
