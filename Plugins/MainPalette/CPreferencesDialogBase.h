#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

// The Preferences dialog's form: the default reference format, GeoTIFF for TIFFs, the GCP table's
// decimals and scripting support, with the reset of the warning boxes below and OK and Cancel at
// the right. The handlers are left to the dialog that derives from it.
class CPreferencesDialogBase : public QDialog
{
    Q_OBJECT
public:
    explicit CPreferencesDialogBase(QWidget* parent = nullptr, char const* name = nullptr, bool modal = false,
                                    Qt::WindowFlags flags = Qt::WindowFlags());
    ~CPreferencesDialogBase() override;

    QPushButton* OKButton;
    QPushButton* CancelButton;
    QGroupBox* groupBoxDestination;
    QCheckBox* checkboxScriptingSupport;
    QLabel* textLabel2;
    QSpinBox* precisionSpinBox;
    QLabel* textLabel3_3_2;
    QLabel* textLabel3;
    QLabel* textLabel1;
    QCheckBox* checkboxGeotiffDefault;
    QComboBox* referenceFormatComboBox;
    QLabel* textLabel1_2;
    QPushButton* showWarningButton;

public slots:
    virtual void OnShowWarningsButton();
    virtual void OnOKButton();

protected:
    QGridLayout* CPreferencesDialogBaseLayout;
    QVBoxLayout* layout179;
    QGridLayout* groupBoxDestinationLayout;
    QHBoxLayout* layout5;
    QHBoxLayout* layout6;

protected slots:
    virtual void languageChange();
    virtual void OnScriptSupportToggled(bool on);
};
