/*
 * Builds the pixel size form in code: the constructor creates the widgets, arranges them in nested
 * layouts, has languageChange fill in the texts and finally fixes the tab order. No signal is
 * connected and no radio button is checked here; the deriving dialog does both. The handler slots
 * merely log a warning, so a handler that was not overridden shows up in the log when it is
 * called.
 */
#include "Plugins/Reprojection/CAdvancedPixelSizeDialogBase.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace
{

// The parent passed here owns the widget and deletes it, so the raw member pointers are never
// freed by hand. The object name makes the widget reachable for findChild and style sheets; keep
// it equal to the member's name.
template <typename Widget> Widget* Make(QWidget* parent, char const* name)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

void NotImplemented(char const* slot)
{
    qWarning("CAdvancedPixelSizeDialogBase::%s: Not implemented yet", slot);
}

} // namespace

// The member pointers have no initial values, so each widget must be created before anything uses
// it. In particular languageChange, called near the end, dereferences nearly all of them.
CAdvancedPixelSizeDialogBase::CAdvancedPixelSizeDialogBase(QWidget* parent, char const* name, bool modal,
                                                           Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    // A null name is allowed and falls back to the class name.
    setObjectName(name ? QString::fromUtf8(name) : QStringLiteral("CAdvancedPixelSizeDialogBase"));
    setModal(modal);
    setSizeGripEnabled(false);
    auto* layout = new QVBoxLayout(this);

    pLabelGeneralInfo = Make<QLabel>(this, "pLabelGeneralInfo");
    layout->addWidget(pLabelGeneralInfo);

    groupRadioButtons = Make<QGroupBox>(this, "groupRadioButtons");
    modeButtons = new QButtonGroup(groupRadioButtons);
    modeButtons->setExclusive(true);
    auto* modes = new QVBoxLayout(groupRadioButtons);
    pRadioButtonCurrentScale = Make<QRadioButton>(groupRadioButtons, "pRadioButtonCurrentScale");
    pRadioButtonImageMidpoint = Make<QRadioButton>(groupRadioButtons, "pRadioButtonImageMidpoint");
    pRadioButtonSquarePixel = Make<QRadioButton>(groupRadioButtons, "pRadioButtonSquarePixel");
    pRadioButtonUserSpecified = Make<QRadioButton>(groupRadioButtons, "pRadioButtonUserSpecified");
    // The button group handles exclusivity and the layout handles position, so a new method button
    // has to be added to both. The order in this list is the order from top to bottom.
    for (QRadioButton* button :
         {pRadioButtonCurrentScale, pRadioButtonImageMidpoint, pRadioButtonSquarePixel, pRadioButtonUserSpecified})
    {
        modeButtons->addButton(button);
        modes->addWidget(button);
    }
    pLabelModeInfo = Make<QLabel>(groupRadioButtons, "pLabelModeInfo");
    // The explanations run to several sentences; without wrapping, the label would force the
    // dialog to the width of a whole text.
    pLabelModeInfo->setWordWrap(true);
    modes->addWidget(pLabelModeInfo);
    layout->addWidget(groupRadioButtons);

    // Created without a parent, this row is taken over by the outer layout in addLayout. The same
    // holds for the latitude and button rows below.
    auto* pixel = new QHBoxLayout();
    labelCentralLatitude_2 = Make<QLabel>(this, "labelCentralLatitude_2");
    textLabel1 = Make<QLabel>(this, "textLabel1");
    pEditPixelSizeX = Make<QLineEdit>(this, "pEditPixelSizeX");
    labelCentralLatitude_3 = Make<QLabel>(this, "labelCentralLatitude_3");
    pEditPixelSizeY = Make<QLineEdit>(this, "pEditPixelSizeY");
    labelPixelUnit = Make<QLabel>(this, "labelPixelUnit");
    // The casts give the mixed labels and edit fields one common type, without which the braced
    // list has no type to loop over. The order is the one on screen: caption, X and its field, Y
    // and its field, unit.
    for (QWidget* widget : {static_cast<QWidget*>(labelCentralLatitude_2), static_cast<QWidget*>(textLabel1),
                            static_cast<QWidget*>(pEditPixelSizeX), static_cast<QWidget*>(labelCentralLatitude_3),
                            static_cast<QWidget*>(pEditPixelSizeY), static_cast<QWidget*>(labelPixelUnit)})
        pixel->addWidget(widget);
    layout->addLayout(pixel);

    auto* latitude = new QHBoxLayout();
    labelCentralLatitude = Make<QLabel>(this, "labelCentralLatitude");
    pEditCentralLatitude = Make<QLineEdit>(this, "pEditCentralLatitude");
    labelLatitudeUnit = Make<QLabel>(this, "labelLatitudeUnit");
    latitude->addWidget(labelCentralLatitude);
    latitude->addWidget(pEditCentralLatitude);
    latitude->addWidget(labelLatitudeUnit);
    layout->addLayout(latitude);

    auto* buttons = new QHBoxLayout();
    pButtonOk = Make<QPushButton>(this, "pButtonOk");
    pButtonOk->setDefault(true);
    pButtonCancel = Make<QPushButton>(this, "pButtonCancel");
    // The stretch takes up the spare width and so pushes both buttons to the right edge.
    buttons->addStretch();
    buttons->addWidget(pButtonOk);
    buttons->addWidget(pButtonCancel);
    layout->addLayout(buttons);

    // The call comes after the last widget is created. Inside a constructor it runs this class's
    // version, even if a derived class overrides it.
    languageChange();

    // Each pair starts with the widget that ended the pair before it, which makes one chain. A
    // widget inserted into the order has to split a pair in two, or the chain breaks. The chain
    // starts with the pixel fields and reaches three of the method buttons after Cancel.
    setTabOrder(pEditPixelSizeX, pEditPixelSizeY);
    setTabOrder(pEditPixelSizeY, pEditCentralLatitude);
    setTabOrder(pEditCentralLatitude, pRadioButtonCurrentScale);
    setTabOrder(pRadioButtonCurrentScale, pButtonOk);
    setTabOrder(pButtonOk, pButtonCancel);
    setTabOrder(pButtonCancel, pRadioButtonImageMidpoint);
    setTabOrder(pRadioButtonImageMidpoint, pRadioButtonUserSpecified);
    setTabOrder(pRadioButtonUserSpecified, pRadioButtonSquarePixel);
}

CAdvancedPixelSizeDialogBase::~CAdvancedPixelSizeDialogBase() = default;

// Can be called again to refresh the texts. The mode explanation and both unit labels get
// placeholders here, which the deriving dialog replaces in its constructor; a later call puts the
// placeholders back.
void CAdvancedPixelSizeDialogBase::languageChange()
{
    setWindowTitle(tr("Modify Pixel Dimensions"));
    groupRadioButtons->setTitle(tr("Dimensions calculation method"));
    pRadioButtonCurrentScale->setText(tr("Preserve existing"));
    pRadioButtonSquarePixel->setText(tr("Keep pixels square"));
    pRadioButtonImageMidpoint->setText(tr("By center of output image"));
    pRadioButtonUserSpecified->setText(tr("User specified"));
    pLabelModeInfo->setText(tr("Mode info"));
    labelCentralLatitude_2->setText(tr("Pixel Size    "));
    textLabel1->setText(tr("X:"));
    labelCentralLatitude_3->setText(tr("Y:"));
    labelPixelUnit->setText(tr("units"));
    labelCentralLatitude->setText(tr("Central Latitude:"));
    labelLatitudeUnit->setText(tr("deg"));
    pButtonOk->setText(tr("OK"));
    pButtonCancel->setText(tr("Cancel"));
}

// CAdvancedPixelSizeDialog overrides the other four handlers but not this one: it splits the
// change of method into separate slots for the custom and the calculated methods.
void CAdvancedPixelSizeDialogBase::OnCalculationModeChanged(bool) { NotImplemented("OnCalculationModeChanged(bool)"); }
void CAdvancedPixelSizeDialogBase::OnOKButton() { NotImplemented("OnOKButton()"); }
void CAdvancedPixelSizeDialogBase::OnPixelYChanged(QString const&) { NotImplemented("OnPixelYChanged(const QString&)"); }
void CAdvancedPixelSizeDialogBase::OnPixelXChanged(QString const&) { NotImplemented("OnPixelXChanged(const QString&)"); }
void CAdvancedPixelSizeDialogBase::OnCentralLatitudeChanged(QString const&)
{
    NotImplemented("OnCentralLatitudeChanged(const QString&)");
}
