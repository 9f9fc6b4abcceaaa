#pragma once

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The Modify Pixel Dimensions dialog's form: the kind of transformation, the four calculation
// methods with the explanation of the selected one, the pixel width and height, the central
// latitude, OK and Cancel. The handlers are left to the dialog that derives from it.
class CAdvancedPixelSizeDialogBase : public QDialog
{
    Q_OBJECT
public:
    explicit CAdvancedPixelSizeDialogBase(QWidget* parent = nullptr, char const* name = nullptr, bool modal = true,
                                          Qt::WindowFlags flags = Qt::WindowFlags());
    ~CAdvancedPixelSizeDialogBase() override;

    QLabel* pLabelGeneralInfo;
    // The titled frame of the methods and the group that makes its radio buttons exclusive.
    QGroupBox* groupRadioButtons;
    QButtonGroup* modeButtons;
    QRadioButton* pRadioButtonCurrentScale;
    QRadioButton* pRadioButtonSquarePixel;
    QRadioButton* pRadioButtonImageMidpoint;
    QRadioButton* pRadioButtonUserSpecified;
    QLabel* pLabelModeInfo;
    QLabel* labelCentralLatitude_2;
    QLabel* textLabel1;
    QLineEdit* pEditPixelSizeX;
    QLabel* labelCentralLatitude_3;
    QLineEdit* pEditPixelSizeY;
    QLabel* labelPixelUnit;
    QLabel* labelCentralLatitude;
    QLineEdit* pEditCentralLatitude;
    QLabel* labelLatitudeUnit;
    QPushButton* pButtonOk;
    QPushButton* pButtonCancel;

public slots:
    virtual void OnCalculationModeChanged(bool on);
    virtual void OnOKButton();
    virtual void OnPixelYChanged(QString const& text);
    virtual void OnPixelXChanged(QString const& text);
    virtual void OnCentralLatitudeChanged(QString const& text);

protected slots:
    virtual void languageChange();
};
