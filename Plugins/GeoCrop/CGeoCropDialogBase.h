#pragma once

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The GeoCrop dialog's form: the top-left and bottom-right corner groups side by side (Pixel,
// Geodetic, Projected, then the X and Y fields with their units), the output dimensions and the
// partial-pixel options below them, OK and Cancel at the right. The handlers are left to the
// dialog that derives from it.
class CGeoCropDialogBase : public QDialog
{
    Q_OBJECT
public:
    explicit CGeoCropDialogBase(QWidget* parent = nullptr, char const* name = nullptr, bool modal = true,
                                Qt::WindowFlags flags = Qt::WindowFlags());
    ~CGeoCropDialogBase() override;

    // The titled frames; each corner's radio buttons are also exclusive through their QButtonGroup.
    QGroupBox* ulButtonGroup;
    QButtonGroup* ulModes;
    QRadioButton* ulPixelRadioButton;
    QRadioButton* ulGeodeticRadioButton;
    QRadioButton* ulProjectedRadioButton;
    QLabel* ulXTextLabel;
    QLineEdit* ulXLineEdit;
    QLabel* ulXUnitsTextLabel;
    QLabel* ulYTextLabel;
    QLineEdit* ulYLineEdit;
    QLabel* ulYUnitsTextLabel;
    QGroupBox* lrButtonGroup;
    QButtonGroup* lrModes;
    QRadioButton* lrPixelRadioButton;
    QRadioButton* lrGeodeticRadioButton;
    QRadioButton* lrProjectedRadioButton;
    QLabel* lrXTextLabel;
    QLineEdit* lrXLineEdit;
    QLabel* lrXUnitsTextLabel;
    QLabel* lrYTextLabel;
    QLineEdit* lrYLineEdit;
    QLabel* lrYUnitsTextLabel;
    QGroupBox* groupBox8;
    QLabel* outputDimensionsTextLabel;
    QGroupBox* buttonGroup3;
    QButtonGroup* roundOptions;
    QLabel* textLabel11;
    QRadioButton* roundClosestRadioButton;
    QRadioButton* roundUpRadioButton;
    QRadioButton* roundDownRadioButton;
    QPushButton* OKButton;
    QPushButton* CancelButton;

public slots:
    virtual void OnTextChanged(QString const& text);
    virtual void OnOKButton();
    virtual void OnLowerRightProjected(bool on);
    virtual void OnUpperLeftGeodetic(bool on);
    virtual void OnLowerRightGeodetic(bool on);
    virtual void OnUpperLeftProjected(bool on);
    virtual void OnLowerRightPixel(bool on);
    virtual void OnUpperLeftPixel(bool on);
    virtual void OnOptionChanged(bool on);

protected slots:
    virtual void languageChange();

private:
    // One corner's group: the three modes one above the other, then the X and Y rows.
    QGroupBox* MakeCornerGroup(char const* name, QButtonGroup*& modes, QRadioButton*& pixel, QRadioButton*& geodetic,
                               QRadioButton*& projected, QLabel*& xLabel, QLineEdit*& x, QLabel*& xUnits,
                               QLabel*& yLabel, QLineEdit*& y, QLabel*& yUnits);
};
