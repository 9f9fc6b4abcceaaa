/*
 * Builds the widget tree, layouts, captions, signal wiring and tab order of the Transform dialog,
 * and leaves its behaviour to a subclass. The constructor creates the controls first, then lays
 * them out, calls languageChange() for the captions and connects the signals last, so nothing done
 * during setup reaches a slot. The connections go through lambdas that call virtual slots, so a
 * user action lands in the subclass's override where there is one. The slot bodies here merely log
 * a warning. Values shown at run time, such as the selected system and the combo box entries, are
 * not filled in here.
 */
#include "Plugins/Reprojection/CGeoPropertiesDialogBase.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

namespace
{

// The parent passed in owns the new widget, so callers keep a plain pointer and never delete it.
// The object name is what findChild() and style sheet selectors match, so renaming one can break
// lookups by name.
template <typename Widget> Widget* Make(QWidget* parent, char const* name)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// qWarning() lets the program carry on, so an event that reaches a default slot leaves a log line
// and changes nothing in the dialog.
void NotImplemented(char const* slot)
{
    qWarning("CGeoPropertiesDialogBase::%s: Not implemented yet", slot);
}

} // namespace

// A null name falls back to the class name, so the dialog has an object name even when the caller
// gives none. Until a subclass's constructor starts running, virtual calls resolve to this class,
// which is one more reason why no signal may fire into the slots from here.
CGeoPropertiesDialogBase::CGeoPropertiesDialogBase(QWidget* parent, char const* name, bool modal,
                                                   Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name ? QString::fromUtf8(name) : QStringLiteral("CGeoPropertiesDialogBase"));
    setModal(modal);

    CGeoPropertiesDialogBaseLayout = new QGridLayout(this);
    CGeoPropertiesDialogBaseLayout->setObjectName(QStringLiteral("CGeoPropertiesDialogBaseLayout"));

    OKButton = Make<QPushButton>(this, "OKButton");
    // The button starts disabled and nothing in this class enables it, so a subclass has to do so
    // once the input is acceptable. As the default button it also answers the Enter key, but only
    // while enabled.
    OKButton->setEnabled(false);
    OKButton->setDefault(true);
    CancelButton = Make<QPushButton>(this, "CancelButton");

    buttonGroup1 = Make<QGroupBox>(this, "buttonGroup1");
    // The group draws nothing and takes no place in the layout; it only makes the two radio
    // buttons exclude each other. Neither is checked here, so the initial choice is left to the
    // subclass.
    destinationButtons = new QButtonGroup(buttonGroup1);
    destinationButtons->setExclusive(true);
    auto* destination = new QGridLayout(buttonGroup1);
    selectedCSLabel = Make<QLabel>(buttonGroup1, "selectedCSLabel");
    selectedCSLabel->setFrameShape(QFrame::Panel);
    selectedCSLabel->setFrameShadow(QFrame::Sunken);
    DatumShiftSpecifyButton = Make<QPushButton>(buttonGroup1, "DatumShiftSpecifyButton");
    DatumShiftSpecifyButton->setEnabled(false);
    BrowseCSButton = Make<QPushButton>(buttonGroup1, "BrowseCSButton");
    datumLabel = Make<QLabel>(buttonGroup1, "datumLabel");
    textLabel1 = Make<QLabel>(buttonGroup1, "textLabel1");
    sameAsCSRadio = Make<QRadioButton>(buttonGroup1, "sameAsCSRadio");
    selectCSRadio = Make<QRadioButton>(buttonGroup1, "selectCSRadio");
    destinationButtons->addButton(selectCSRadio);
    destinationButtons->addButton(sameAsCSRadio);
    sameAsCombobox = Make<QComboBox>(buttonGroup1, "sameAsCombobox");
    sameAsCombobox->setEditable(false);
    // Matches the unchecked "Same As:" radio button; from then on the toggled connection below
    // keeps the two in step.
    sameAsCombobox->setEnabled(false);
    // The grid has three columns: the label spans all of them, and the combo box in row 2 spans
    // columns 1 and 2, under the spacer and the Browse button.
    destination->addWidget(selectedCSLabel, 0, 0, 1, 3);
    destination->addWidget(selectCSRadio, 1, 0);
    destination->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 1);
    destination->addWidget(BrowseCSButton, 1, 2);
    destination->addWidget(sameAsCSRadio, 2, 0);
    destination->addWidget(sameAsCombobox, 2, 1, 1, 2);
    destination->addWidget(textLabel1, 3, 0);
    destination->addWidget(datumLabel, 3, 1);
    destination->addWidget(DatumShiftSpecifyButton, 3, 2);

    groupBox2 = Make<QGroupBox>(this, "groupBox2");
    auto* pixel = new QGridLayout(groupBox2);
    pixelSizeLabel = Make<QLabel>(groupBox2, "pixelSizeLabel");
    pixelSizeLineEdit = Make<QLineEdit>(groupBox2, "pixelSizeLineEdit");
    pixelDimensionsLabel = Make<QLabel>(groupBox2, "pixelDimensionsLabel");
    pPixelDimensionsStatus = Make<QLabel>(groupBox2, "pPixelDimensionsStatus");
    advancedPixelSizeButton = Make<QPushButton>(groupBox2, "advancedPixelSizeButton");
    advancedPixelSizeButton->setEnabled(false);
    pixelUnitLabel = Make<QLabel>(groupBox2, "pixelUnitLabel");
    pixelUnitLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    pixel->addWidget(pixelSizeLabel, 0, 0);
    pixel->addWidget(pixelSizeLineEdit, 0, 1);
    pixel->addWidget(pixelUnitLabel, 0, 2);
    pixel->addWidget(pixelDimensionsLabel, 1, 0);
    pixel->addWidget(pPixelDimensionsStatus, 1, 1);
    pixel->addWidget(advancedPixelSizeButton, 1, 2);

    groupBox3 = Make<QGroupBox>(this, "groupBox3");
    auto* advanced = new QGridLayout(groupBox3);
    trimCheckBox = Make<QCheckBox>(groupBox3, "trimCheckBox");
    stripSizeSpinBox = Make<QSpinBox>(groupBox3, "stripSizeSpinBox");
    // The spin box clamps to this range, so setValue(2) stores 5. Its initial value of 0 is
    // likewise raised to 5 by this call.
    stripSizeSpinBox->setRange(5, 100000);
    pixelSizeLabel_2 = Make<QLabel>(groupBox3, "pixelSizeLabel_2");
    resamplingMethodComboBox = Make<QComboBox>(groupBox3, "resamplingMethodComboBox");
    resamplingLabel = Make<QLabel>(groupBox3, "resamplingLabel");
    layersLabel = Make<QLabel>(groupBox3, "layersLabel");
    processLayersComboBox = Make<QComboBox>(groupBox3, "processLayersComboBox");
    advanced->addWidget(resamplingLabel, 0, 0);
    advanced->addWidget(resamplingMethodComboBox, 0, 1);
    advanced->addWidget(pixelSizeLabel_2, 0, 2);
    advanced->addWidget(stripSizeSpinBox, 0, 3);
    advanced->addWidget(layersLabel, 1, 0);
    advanced->addWidget(processLayersComboBox, 1, 1);
    advanced->addWidget(trimCheckBox, 1, 2, 1, 2);

    auto* left = new QVBoxLayout();
    left->addWidget(buttonGroup1);
    left->addWidget(groupBox2);
    left->addWidget(groupBox3);
    auto* right = new QVBoxLayout();
    right->addWidget(OKButton);
    right->addWidget(CancelButton);
    // The expanding spacer takes up the spare height and so keeps both buttons at the top of the
    // column.
    right->addItem(new QSpacerItem(10, 20, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // Both box layouts were created without a parent; adding them here hands their ownership to
    // the dialog's grid.
    CGeoPropertiesDialogBaseLayout->addLayout(left, 0, 0);
    CGeoPropertiesDialogBaseLayout->addLayout(right, 0, 1);

    languageChange();

    connect(OKButton, &QPushButton::clicked, this, [this] { OnOKButton(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { OnCloseButton(); });
    // Connected ahead of the OnSameAsCSRadio() connection on the same signal. Qt calls slots in
    // connection order, so the combo box already has its new enabled state when that slot runs.
    connect(sameAsCSRadio, &QRadioButton::toggled, sameAsCombobox, &QComboBox::setEnabled);
    // activated() fires only on a user's choice, also when the current entry is picked again.
    // Filling the list or setting the index from code therefore does not call the slot.
    connect(sameAsCombobox, qOverload<int>(&QComboBox::activated), this, [this](int index) { OnSameAsCSChanged(index); });
    // toggled() fires when a button goes off as well as on, so switching from one radio button to
    // the other runs both slots. The state is dropped here, so an override has to ask the button
    // itself whether it is checked.
    connect(sameAsCSRadio, &QRadioButton::toggled, this, [this](bool) { OnSameAsCSRadio(); });
    connect(selectCSRadio, &QRadioButton::toggled, this, [this](bool) { OnSelectCSRadio(); });
    // Unlike activated() above, textChanged() also fires for setText(), so an override that
    // rewrites the field from code is called again from within itself.
    connect(pixelSizeLineEdit, &QLineEdit::textChanged, this, [this](QString const& text) { OnPixelSizeChange(text); });
    connect(DatumShiftSpecifyButton, &QPushButton::clicked, this, [this] { OnDatumShiftSpecify(); });
    connect(advancedPixelSizeButton, &QPushButton::clicked, this, [this] { OnAdvancedPixelSizeClicked(); });
    connect(BrowseCSButton, &QPushButton::clicked, this, [this] { OnBrowseCS(); });
    connect(trimCheckBox, &QCheckBox::toggled, this, [this](bool on) { OnTrimEdgesToggled(on); });

    // Each call places its second widget right after the first, so the calls form one chain and a
    // new control has to be spliced in by changing both neighbouring pairs.
    setTabOrder(OKButton, CancelButton);
    setTabOrder(CancelButton, selectCSRadio);
    setTabOrder(selectCSRadio, sameAsCombobox);
    setTabOrder(sameAsCombobox, BrowseCSButton);
    setTabOrder(BrowseCSButton, DatumShiftSpecifyButton);
    setTabOrder(DatumShiftSpecifyButton, pixelSizeLineEdit);
    setTabOrder(pixelSizeLineEdit, advancedPixelSizeButton);
    setTabOrder(advancedPixelSizeButton, resamplingMethodComboBox);
    setTabOrder(resamplingMethodComboBox, stripSizeSpinBox);
    setTabOrder(stripSizeSpinBox, processLayersComboBox);
    setTabOrder(processLayersComboBox, trimCheckBox);
    setTabOrder(trimCheckBox, sameAsCSRadio);
}

// The controls and layouts belong to the dialog through Qt's parent links and are deleted by its
// base class destructors.
CGeoPropertiesDialogBase::~CGeoPropertiesDialogBase() = default;

// tr() looks the texts up at the time of the call, so calling this again after a translator is
// installed retranslates the dialog. It also puts "Unit" back into pixelUnitLabel, so a real unit
// shown there must be set again afterwards.
void CGeoPropertiesDialogBase::languageChange()
{
    setWindowTitle(tr("Transform"));
    OKButton->setText(tr("Transform"));
    CancelButton->setText(tr("Close"));
    buttonGroup1->setTitle(tr("Destination Coordinate System"));
    DatumShiftSpecifyButton->setText(tr("Specify..."));
    BrowseCSButton->setText(tr("Browse..."));
    textLabel1->setText(tr("Datum Shift:"));
    sameAsCSRadio->setText(tr("Same As:"));
    selectCSRadio->setText(tr("Select:"));
    groupBox2->setTitle(tr("Pixel Options"));
    pixelSizeLabel->setText(tr("Pixel Size:"));
    pixelDimensionsLabel->setText(tr("Pixel Dimensions:"));
    advancedPixelSizeButton->setText(tr("Modify..."));
    pixelUnitLabel->setText(tr("Unit"));
    groupBox3->setTitle(tr("Advanced Options"));
    trimCheckBox->setText(tr("Trim transparent edges"));
    pixelSizeLabel_2->setText(tr("Strip Size:"));
    resamplingLabel->setText(tr("Resampling:"));
    layersLabel->setText(tr("Layers:"));
}

// Defaults for slots a subclass does not override. OnBrowseCS(), for example, logs
// "CGeoPropertiesDialogBase::OnBrowseCS(): Not implemented yet". The signature is typed by hand,
// so it has to be changed along with the slot, and an override should not call the base version.
void CGeoPropertiesDialogBase::OnPixelSizeChange(QString const&) { NotImplemented("OnPixelSizeChange(const QString&)"); }
void CGeoPropertiesDialogBase::OnBrowseCS() { NotImplemented("OnBrowseCS()"); }
void CGeoPropertiesDialogBase::OnSameAsCSChanged(int) { NotImplemented("OnSameAsCSChanged(int)"); }
void CGeoPropertiesDialogBase::OnOKButton() { NotImplemented("OnOKButton()"); }
void CGeoPropertiesDialogBase::OnSelectCSRadio() { NotImplemented("OnSelectCSRadio()"); }
void CGeoPropertiesDialogBase::OnSameAsCSRadio() { NotImplemented("OnSameAsCSRadio()"); }
void CGeoPropertiesDialogBase::OnStripSizeChanged(int) { NotImplemented("OnStripSizeChanged(int)"); }
void CGeoPropertiesDialogBase::OnDatumShiftSpecify() { NotImplemented("OnDatumShiftSpecify()"); }
void CGeoPropertiesDialogBase::OnAdvancedPixelSizeClicked() { NotImplemented("OnAdvancedPixelSizeClicked()"); }
void CGeoPropertiesDialogBase::OnCloseButton() { NotImplemented("OnCloseButton()"); }
void CGeoPropertiesDialogBase::OnTrimEdgesToggled(bool) { NotImplemented("OnTrimEdgesToggled(bool)"); }
void CGeoPropertiesDialogBase::OnProcessLayersOptionChanged(int) { NotImplemented("OnProcessLayersOptionChanged(int)"); }
