#pragma once

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QCheckBox;

// The Transform dialog's form: the destination coordinate system (a system selected in the picker
// or the one of another open document, with its datum shift), the pixel options and the advanced
// options in the left column, "Transform" and "Close" at the right. The handlers are left to the
// dialog that derives from it.
class CGeoPropertiesDialogBase : public QDialog
{
    Q_OBJECT
public:
    explicit CGeoPropertiesDialogBase(QWidget* parent = nullptr, char const* name = nullptr, bool modal = true,
                                      Qt::WindowFlags flags = Qt::WindowFlags());
    ~CGeoPropertiesDialogBase() override;

    QPushButton* OKButton;
    QPushButton* CancelButton;
    // The titled frame of the destination and the group that makes its two radio buttons exclusive.
    QGroupBox* buttonGroup1;
    QButtonGroup* destinationButtons;
    QLabel* selectedCSLabel;
    QPushButton* DatumShiftSpecifyButton;
    QPushButton* BrowseCSButton;
    QLabel* datumLabel;
    QLabel* textLabel1;
    QRadioButton* sameAsCSRadio;
    QRadioButton* selectCSRadio;
    QComboBox* sameAsCombobox;
    QGroupBox* groupBox2;
    QLabel* pixelSizeLabel;
    QLineEdit* pixelSizeLineEdit;
    QLabel* pixelDimensionsLabel;
    QLabel* pPixelDimensionsStatus;
    QPushButton* advancedPixelSizeButton;
    QLabel* pixelUnitLabel;
    QGroupBox* groupBox3;
    QCheckBox* trimCheckBox;
    QSpinBox* stripSizeSpinBox;
    QLabel* pixelSizeLabel_2;
    QComboBox* resamplingMethodComboBox;
    QLabel* resamplingLabel;
    QLabel* layersLabel;
    QComboBox* processLayersComboBox;

public slots:
    virtual void OnPixelSizeChange(QString const& text);
    virtual void OnBrowseCS();
    virtual void OnSameAsCSChanged(int index);
    virtual void OnOKButton();
    virtual void OnSelectCSRadio();
    virtual void OnSameAsCSRadio();
    virtual void OnStripSizeChanged(int value);
    virtual void OnDatumShiftSpecify();
    virtual void OnAdvancedPixelSizeClicked();
    virtual void OnCloseButton();
    virtual void OnTrimEdgesToggled(bool on);
    virtual void OnProcessLayersOptionChanged(int index);

protected:
    QGridLayout* CGeoPropertiesDialogBaseLayout;

protected slots:
    virtual void languageChange();
};
