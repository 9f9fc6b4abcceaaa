/*
 * Builds the crop form in code and routes its signals to virtual handlers. The constructor creates
 * and lays out the widgets, fills in their texts through languageChange, and then connects the
 * signals and sets the tab order. Because the connections call the handlers virtually, a derived
 * dialog's overrides receive the events, while the versions here only log a warning. No radio
 * button is checked and OK is disabled at the end of construction, so the derived dialog has to
 * set the initial state.
 */
#include "Plugins/GeoCrop/CGeoCropDialogBase.h"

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

// Reached when a signal arrives for a handler that the actual dialog does not override; the
// warning names the slot.
void NotImplemented(char const* slot)
{
    qWarning("CGeoCropDialogBase::%s: Not implemented yet", slot);
}

// Without `focus` the button can still be clicked but never takes the keyboard focus. Each set of
// buttons has one that does, which serves as its stop in the tab order.
QRadioButton* Radio(QWidget* parent, char const* name, bool focus)
{
    auto* const button = new QRadioButton(parent);
    button->setObjectName(name);
    if (!focus)
        button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Created without text; languageChange sets the captions later.
QLabel* Label(QWidget* parent, QString const& name)
{
    auto* const label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

} // namespace

CGeoCropDialogBase::CGeoCropDialogBase(QWidget* parent, char const* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name ? name : "CGeoCropDialogBase");
    setModal(modal);

    // The members are passed by reference and filled in by the call. They have no initial value,
    // so nothing may use them earlier.
    ulButtonGroup = MakeCornerGroup("ul", ulModes, ulPixelRadioButton, ulGeodeticRadioButton, ulProjectedRadioButton,
                                    ulXTextLabel, ulXLineEdit, ulXUnitsTextLabel, ulYTextLabel, ulYLineEdit,
                                    ulYUnitsTextLabel);
    lrButtonGroup = MakeCornerGroup("lr", lrModes, lrPixelRadioButton, lrGeodeticRadioButton, lrProjectedRadioButton,
                                    lrXTextLabel, lrXLineEdit, lrXUnitsTextLabel, lrYTextLabel, lrYLineEdit,
                                    lrYUnitsTextLabel);

    groupBox8 = new QGroupBox(this);
    groupBox8->setObjectName("groupBox8");
    outputDimensionsTextLabel = Label(groupBox8, "outputDimensionsTextLabel");
    // A fixed width keeps the layout steady while the text switches between sizes and error
    // messages.
    outputDimensionsTextLabel->setFixedWidth(320);
    (new QHBoxLayout(groupBox8))->addWidget(outputDimensionsTextLabel);

    buttonGroup3 = new QGroupBox(this);
    buttonGroup3->setObjectName("buttonGroup3");
    roundOptions = new QButtonGroup(this);
    textLabel11 = Label(buttonGroup3, "textLabel11");
    roundClosestRadioButton = Radio(buttonGroup3, "roundClosestRadioButton", true);
    roundUpRadioButton = Radio(buttonGroup3, "roundUpRadioButton", false);
    roundDownRadioButton = Radio(buttonGroup3, "roundDownRadioButton", false);
    auto* const options = new QHBoxLayout(buttonGroup3);
    options->addWidget(textLabel11);
    for (QRadioButton* const button : {roundClosestRadioButton, roundUpRadioButton, roundDownRadioButton})
    {
        // Membership in the QButtonGroup makes the options exclusive: checking one unchecks the
        // one before.
        roundOptions->addButton(button);
        options->addWidget(button);
    }

    OKButton = new QPushButton(this);
    OKButton->setObjectName("OKButton");
    // Stays disabled until the derived dialog has found the input usable.
    OKButton->setEnabled(false);
    // Push buttons in a QDialog are auto-default otherwise, and OK would then become the default
    // button whenever it has the focus.
    OKButton->setAutoDefault(false);
    CancelButton = new QPushButton(this);
    CancelButton->setObjectName("CancelButton");
    // Pressing Enter in one of the fields therefore activates Cancel, not OK.
    CancelButton->setDefault(true);

    auto* const grid = new QGridLayout(this);
    grid->addWidget(ulButtonGroup, 0, 0);
    grid->addWidget(lrButtonGroup, 0, 1);
    // Row 1, column 0, one row high and two columns wide, so the box lies under both corner
    // groups.
    grid->addWidget(groupBox8, 1, 0, 1, 2);
    grid->addWidget(buttonGroup3, 2, 0, 1, 2);
    auto* const buttons = new QVBoxLayout;
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    // Takes up the spare height, which keeps OK and Cancel at the top of the column that spans all
    // three rows.
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2, 3, 1);

    // Needs every widget to exist, since it sets texts throughout the form. Called from this
    // constructor, it runs this class's version even if a derived class overrides it.
    languageChange();

    connect(OKButton, &QPushButton::clicked, this, [this] { OnOKButton(); });
    // Goes straight to reject, so a derived dialog gets no handler call for Cancel.
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // textChanged also fires when code calls setText, so changes made by the derived dialog reach
    // OnTextChanged just as typing does.
    for (QLineEdit* const field : {ulXLineEdit, ulYLineEdit, lrXLineEdit, lrYLineEdit})
        connect(field, &QLineEdit::textChanged, this, [this](QString const& text) { OnTextChanged(text); });
    // toggled fires with false as well as true; a handler has to look at `on` to tell which button
    // was chosen.
    connect(ulPixelRadioButton, &QRadioButton::toggled, this, [this](bool on) { OnUpperLeftPixel(on); });
    connect(lrPixelRadioButton, &QRadioButton::toggled, this, [this](bool on) { OnLowerRightPixel(on); });
    connect(ulGeodeticRadioButton, &QRadioButton::toggled, this, [this](bool on) { OnUpperLeftGeodetic(on); });
    connect(lrGeodeticRadioButton, &QRadioButton::toggled, this, [this](bool on) { OnLowerRightGeodetic(on); });
    connect(ulProjectedRadioButton, &QRadioButton::toggled, this, [this](bool on) { OnUpperLeftProjected(on); });
    connect(lrProjectedRadioButton, &QRadioButton::toggled, this, [this](bool on) { OnLowerRightProjected(on); });
    for (QRadioButton* const button : {roundClosestRadioButton, roundUpRadioButton, roundDownRadioButton})
        connect(button, &QRadioButton::toggled, this, [this](bool on) { OnOptionChanged(on); });

    // Each call places its second widget right after its first, so the pairs have to be chained in
    // this order. The buttons made without focus are left out.
    setTabOrder(ulPixelRadioButton, ulXLineEdit);
    setTabOrder(ulXLineEdit, ulYLineEdit);
    setTabOrder(ulYLineEdit, lrPixelRadioButton);
    setTabOrder(lrPixelRadioButton, lrXLineEdit);
    setTabOrder(lrXLineEdit, lrYLineEdit);
    setTabOrder(lrYLineEdit, roundClosestRadioButton);
    setTabOrder(roundClosestRadioButton, OKButton);
    setTabOrder(OKButton, CancelButton);
}

CGeoCropDialogBase::~CGeoCropDialogBase() = default;

// Creates one corner's widgets and hands them back through the reference parameters. `name`
// prefixes the object names: "ul" gives "ulPixelRadioButton" and "ulXLineEdit".
QGroupBox* CGeoCropDialogBase::MakeCornerGroup(char const* name, QButtonGroup*& modes, QRadioButton*& pixel,
                                               QRadioButton*& geodetic, QRadioButton*& projected, QLabel*& xLabel,
                                               QLineEdit*& x, QLabel*& xUnits, QLabel*& yLabel, QLineEdit*& y,
                                               QLabel*& yUnits)
{
    QString const prefix(name);
    auto* const group = new QGroupBox(this);
    group->setObjectName(prefix + "ButtonGroup");
    modes = new QButtonGroup(this);
    pixel = Radio(group, (prefix + "PixelRadioButton").toUtf8().constData(), true);
    geodetic = Radio(group, (prefix + "GeodeticRadioButton").toUtf8().constData(), false);
    projected = Radio(group, (prefix + "ProjectedRadioButton").toUtf8().constData(), false);
    // Pixel entry works for any image; the other two modes wait for the derived dialog to enable
    // them once it knows the document.
    geodetic->setEnabled(false);
    projected->setEnabled(false);
    auto* const layout = new QGridLayout(group);
    // The three buttons take rows 0 to 2 across all three columns, which leaves `row` at 3 for the
    // X line.
    int row = 0;
    for (QRadioButton* const button : {pixel, geodetic, projected})
    {
        modes->addButton(button);
        layout->addWidget(button, row++, 0, 1, 3);
    }
    xLabel = Label(group, prefix + "XTextLabel");
    x = new QLineEdit(group);
    x->setObjectName(prefix + "XLineEdit");
    xUnits = Label(group, prefix + "XUnitsTextLabel");
    yLabel = Label(group, prefix + "YTextLabel");
    y = new QLineEdit(group);
    y->setObjectName(prefix + "YLineEdit");
    yUnits = Label(group, prefix + "YUnitsTextLabel");
    layout->addWidget(xLabel, row, 0);
    layout->addWidget(x, row, 1);
    // The increment takes effect after this use: the X unit still goes into row 3, and the Y line
    // follows in row 4.
    layout->addWidget(xUnits, row++, 2);
    layout->addWidget(yLabel, row, 0);
    layout->addWidget(y, row, 1);
    layout->addWidget(yUnits, row, 2);
    return group;
}

// Besides the captions this resets the unit labels to pixels and clears the dimensions. A derived
// dialog that shows other units has to set them again after a call.
void CGeoCropDialogBase::languageChange()
{
    setWindowTitle(tr("GeoCrop"));
    ulButtonGroup->setTitle(tr("Top-left corner"));
    lrButtonGroup->setTitle(tr("Bottom-right corner"));
    for (QRadioButton* const button : {ulPixelRadioButton, lrPixelRadioButton})
        button->setText(tr("Pixel"));
    for (QRadioButton* const button : {ulGeodeticRadioButton, lrGeodeticRadioButton})
        button->setText(tr("Geodetic"));
    for (QRadioButton* const button : {ulProjectedRadioButton, lrProjectedRadioButton})
        button->setText(tr("Projected"));
    for (QLabel* const label : {ulXTextLabel, lrXTextLabel})
        label->setText(tr("X:"));
    for (QLabel* const label : {ulYTextLabel, lrYTextLabel})
        label->setText(tr("Y:"));
    for (QLabel* const label : {ulXUnitsTextLabel, ulYUnitsTextLabel, lrXUnitsTextLabel, lrYUnitsTextLabel})
        label->setText(tr("pixels"));
    groupBox8->setTitle(tr("Output image dimensions"));
    outputDimensionsTextLabel->clear();
    buttonGroup3->setTitle(tr("Options"));
    textLabel11->setText(tr("Partial pixels:"));
    roundClosestRadioButton->setText(tr("Round to closest"));
    roundUpRadioButton->setText(tr("Always use"));
    roundDownRadioButton->setText(tr("Discard"));
    OKButton->setText(tr("OK"));
    CancelButton->setText(tr("Cancel"));
}

void CGeoCropDialogBase::OnTextChanged(QString const&) { NotImplemented("OnTextChanged(const QString&)"); }
void CGeoCropDialogBase::OnOKButton() { NotImplemented("OnOKButton()"); }
void CGeoCropDialogBase::OnLowerRightProjected(bool) { NotImplemented("OnLowerRightProjected(bool)"); }
void CGeoCropDialogBase::OnUpperLeftGeodetic(bool) { NotImplemented("OnUpperLeftGeodetic(bool)"); }
void CGeoCropDialogBase::OnLowerRightGeodetic(bool) { NotImplemented("OnLowerRightGeodetic(bool)"); }
void CGeoCropDialogBase::OnUpperLeftProjected(bool) { NotImplemented("OnUpperLeftProjected(bool)"); }
void CGeoCropDialogBase::OnLowerRightPixel(bool) { NotImplemented("OnLowerRightPixel(bool)"); }
void CGeoCropDialogBase::OnUpperLeftPixel(bool) { NotImplemented("OnUpperLeftPixel(bool)"); }
void CGeoCropDialogBase::OnOptionChanged(bool) { NotImplemented("OnOptionChanged(bool)"); }
