#pragma once

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The Specify Coordinate System dialog's form: the chosen system's name above the three choices
// ("Select" with "Browse...", "Same As:" with the documents, "Unknown"), OK and Cancel at the right.
// The handlers are left to the dialog that derives from it.
class CSpecifyCoordinateSystemDialogBase : public QDialog
{
    Q_OBJECT
public:
    explicit CSpecifyCoordinateSystemDialogBase(QWidget* parent = nullptr, char const* name = nullptr,
                                                bool modal = true, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSpecifyCoordinateSystemDialogBase() override;

    // The titled frame; its radio buttons are exclusive through the QButtonGroup.
    QGroupBox* buttonGroup;
    QButtonGroup* choices;
    QLabel* selectedCSLabel;
    QRadioButton* selectCSRadio;
    QPushButton* browseCSButton;
    QRadioButton* sameAsCSRadio;
    QComboBox* sameAsCombobox;
    QRadioButton* unknownCSRadio;
    QPushButton* okButton;
    QPushButton* cancelButton;

public slots:
    virtual void languageChange();
    virtual void OnSelectCSRadio(bool on);
    virtual void OnSameAsCSRadio(bool on);
    virtual void OnUnknownCSRadio(bool on);
    virtual void OnBrowseButton();
    virtual void OnSameAsCSChanged(int index);
    virtual void OnOKButton();
};
