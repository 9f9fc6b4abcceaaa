/*
 * Builds the dialog's form and routes its signals to virtual handlers. The constructor creates the
 * widgets, lays them out, fills in the texts through languageChange and only then connects the
 * signals, so building the form triggers no handler. The handlers here just log a warning; a
 * deriving class overrides them to give the form its behaviour.
 */
#include "Plugins/SpecifyCoordinateSystem/CSpecifyCoordinateSystemDialogBase.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace
{

void NotImplemented(char const* slot)
{
    qWarning("CSpecifyCoordinateSystemDialogBase::%s: Not implemented yet", slot);
}

// The object name lets a widget be found by findChild or addressed in a style sheet; the parent
// given owns the widget and deletes it.
template <class Widget> Widget* Named(QWidget* parent, char const* name)
{
    auto* const widget = new Widget(parent);
    widget->setObjectName(name);
    return widget;
}

} // namespace

CSpecifyCoordinateSystemDialogBase::CSpecifyCoordinateSystemDialogBase(QWidget* parent, char const* name, bool modal,
                                                                       Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name ? name : "CSpecifyCoordinateSystemDialogBase");
    setModal(modal);

    buttonGroup = Named<QGroupBox>(this, "buttonGroup");
    choices = new QButtonGroup(this);
    selectedCSLabel = Named<QLabel>(buttonGroup, "selectedCSLabel");
    selectedCSLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    selectCSRadio = Named<QRadioButton>(buttonGroup, "selectCSRadio");
    browseCSButton = Named<QPushButton>(buttonGroup, "browseCSButton");
    sameAsCSRadio = Named<QRadioButton>(buttonGroup, "sameAsCSRadio");
    sameAsCombobox = Named<QComboBox>(buttonGroup, "sameAsCombobox");
    sameAsCombobox->setEditable(false);
    unknownCSRadio = Named<QRadioButton>(buttonGroup, "unknownCSRadio");
    // The button group only keeps the choices exclusive; the widgets belong to the group box.
    for (QRadioButton* const radio : {selectCSRadio, sameAsCSRadio, unknownCSRadio})
        choices->addButton(radio);

    // Two columns: the label and the last radio button span both, while the rows between pair a
    // radio button with its control.
    auto* const group = new QGridLayout(buttonGroup);
    group->addWidget(selectedCSLabel, 0, 0, 1, 2);
    group->addWidget(selectCSRadio, 1, 0);
    group->addWidget(browseCSButton, 1, 1, Qt::AlignRight);
    group->addWidget(sameAsCSRadio, 2, 0);
    group->addWidget(sameAsCombobox, 2, 1);
    group->addWidget(unknownCSRadio, 3, 0, 1, 2);

    okButton = Named<QPushButton>(this, "okButton");
    // Only the starting state; a deriving dialog may move the default to Cancel.
    okButton->setDefault(true);
    cancelButton = Named<QPushButton>(this, "cancelButton");
    auto* const buttons = new QVBoxLayout;
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    buttons->addStretch();
    auto* const layout = new QHBoxLayout(this);
    layout->addWidget(buttonGroup);
    layout->addLayout(buttons);

    // Must come after all the widgets exist, since it uses them without checks. Called from a
    // constructor, it runs this class's version even if a deriving class overrides it.
    languageChange();

    // The lambdas call virtual methods, so a deriving class's overrides run without connecting
    // anything again. The signal activated reports user picks only, even of the entry already
    // current, whereas toggled below also fires when code checks a button.
    connect(sameAsCombobox, &QComboBox::activated, this, [this](int index) { OnSameAsCSChanged(index); });
    // Cancel has no handler of its own and goes straight to reject, which QDialog declares
    // virtual.
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(browseCSButton, &QPushButton::clicked, this, [this] { OnBrowseButton(); });
    connect(okButton, &QPushButton::clicked, this, [this] { OnOKButton(); });
    connect(unknownCSRadio, &QRadioButton::toggled, this, [this](bool on) { OnUnknownCSRadio(on); });
    connect(selectCSRadio, &QRadioButton::toggled, this, [this](bool on) { OnSelectCSRadio(on); });
    connect(sameAsCSRadio, &QRadioButton::toggled, this, [this](bool on) { OnSameAsCSRadio(on); });

    // Each call places its second widget after its first, so the pairs must follow one another to
    // form one chain from Cancel through the choices to OK.
    setTabOrder(cancelButton, selectCSRadio);
    setTabOrder(selectCSRadio, browseCSButton);
    setTabOrder(browseCSButton, sameAsCSRadio);
    setTabOrder(sameAsCSRadio, sameAsCombobox);
    setTabOrder(sameAsCombobox, unknownCSRadio);
    setTabOrder(unknownCSRadio, okButton);
}

CSpecifyCoordinateSystemDialogBase::~CSpecifyCoordinateSystemDialogBase() = default;

void CSpecifyCoordinateSystemDialogBase::languageChange()
{
    setWindowTitle(tr("Specify Coordinate System"));
    buttonGroup->setTitle(tr("Coordinate System"));
    // The system's name is not a fixed text of the form, so the label is left empty for the
    // deriving dialog to fill.
    selectedCSLabel->clear();
    selectCSRadio->setText(tr("Select"));
    browseCSButton->setText(tr("Browse..."));
    sameAsCSRadio->setText(tr("Same As:"));
    unknownCSRadio->setText(tr("Unknown"));
    okButton->setText(tr("OK"));
    cancelButton->setText(tr("Cancel"));
}

// These have bodies rather than being pure virtual, so the form can be created by itself; an event
// that is not overridden shows up in the log and changes nothing.
void CSpecifyCoordinateSystemDialogBase::OnSelectCSRadio(bool) { NotImplemented("OnSelectCSRadio(bool)"); }
void CSpecifyCoordinateSystemDialogBase::OnSameAsCSRadio(bool) { NotImplemented("OnSameAsCSRadio(bool)"); }
void CSpecifyCoordinateSystemDialogBase::OnUnknownCSRadio(bool) { NotImplemented("OnUnknownCSRadio(bool)"); }
void CSpecifyCoordinateSystemDialogBase::OnBrowseButton() { NotImplemented("OnBrowseButton()"); }
void CSpecifyCoordinateSystemDialogBase::OnSameAsCSChanged(int) { NotImplemented("OnSameAsCSChanged(int)"); }
void CSpecifyCoordinateSystemDialogBase::OnOKButton() { NotImplemented("OnOKButton()"); }
