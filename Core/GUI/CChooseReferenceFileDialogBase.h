#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace ORV::MainPalette
{

// The reference-file chooser's form: the explanation, the list of files, the check box of the
// default format, and OK and Cancel.
class CChooseReferenceFileDialogBase : public QDialog
{
    Q_OBJECT
public:
    explicit CChooseReferenceFileDialogBase(QWidget* parent = nullptr, char const* name = nullptr,
                                            bool modal = false, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CChooseReferenceFileDialogBase() override;

    QLabel* textLabel;
    QComboBox* referenceFilesCombobox;
    QCheckBox* useDefaultCheckbox;
    QPushButton* okButton;
    QPushButton* cancelButton;

public slots:
    virtual void OnOKButton();

protected:
    QVBoxLayout* CChooseReferenceFileDialogBaseLayout;
    QHBoxLayout* buttonsLayout;

protected slots:
    virtual void languageChange();
};

} // namespace ORV::MainPalette
