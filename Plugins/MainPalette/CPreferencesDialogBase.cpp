/*
 * Builds the preferences dialog in code: widgets, nested layouts, texts, signal connections and
 * tab order. The constructor creates the widgets before languageChange() fills in their texts, and
 * sizes the dialog after that. Cancel closes the dialog directly, while the other buttons and the
 * scripting box go to virtual slots that a derived class overrides to do the work. The versions
 * here only log a warning.
 */
#include "Plugins/MainPalette/CPreferencesDialogBase.h"

#include "Common/Code/GUI/NamedWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

namespace
{

using Common::GUI::MakeNamedWidget;

// The slot name comes with its parentheses, so the log reads
// "CPreferencesDialogBase::OnOKButton(): Not implemented yet".
void NotImplemented(char const* slot)
{
    qWarning("CPreferencesDialogBase::%s: Not implemented yet", slot);
}

} // namespace

CPreferencesDialogBase::CPreferencesDialogBase(QWidget* parent, char const* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    // A null name falls back to the class name, so the dialog has an object name even then.
    setObjectName(name ? QString::fromUtf8(name) : QStringLiteral("CPreferencesDialogBase"));
    setModal(modal);

    CPreferencesDialogBaseLayout = new QGridLayout(this);
    CPreferencesDialogBaseLayout->setObjectName(QStringLiteral("CPreferencesDialogBaseLayout"));
    CPreferencesDialogBaseLayout->setContentsMargins(11, 11, 11, 11);
    CPreferencesDialogBaseLayout->setSpacing(6);
    // The layout holds the dialog at its size hint, so the user cannot resize it.
    CPreferencesDialogBaseLayout->setSizeConstraint(QLayout::SetFixedSize);

    OKButton = MakeNamedWidget<QPushButton>(this, "OKButton");
    OKButton->setDefault(true);
    CancelButton = MakeNamedWidget<QPushButton>(this, "CancelButton");

    groupBoxDestination = MakeNamedWidget<QGroupBox>(this, "groupBoxDestination");
    groupBoxDestination->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    groupBoxDestinationLayout = new QGridLayout(groupBoxDestination);
    groupBoxDestinationLayout->setObjectName(QStringLiteral("groupBoxDestinationLayout"));
    groupBoxDestinationLayout->setContentsMargins(11, 11, 11, 11);
    groupBoxDestinationLayout->setSpacing(6);
    groupBoxDestinationLayout->setAlignment(Qt::AlignTop);

    // The grid has captions in column 0 and controls in column 1. The rows are 0 reference format,
    // 1 GeoTIFF, 2 decimals and 3 scripting; the widgets are created in a different order, so go
    // by the cell numbers.
    checkboxScriptingSupport = MakeNamedWidget<QCheckBox>(groupBoxDestination, "checkboxScriptingSupport");
    groupBoxDestinationLayout->addWidget(checkboxScriptingSupport, 3, 1);
    textLabel2 = MakeNamedWidget<QLabel>(groupBoxDestination, "textLabel2");
    groupBoxDestinationLayout->addWidget(textLabel2, 1, 0);
    layout5 = new QHBoxLayout();
    layout5->setObjectName(QStringLiteral("layout5"));
    layout5->setSpacing(6);
    precisionSpinBox = MakeNamedWidget<QSpinBox>(groupBoxDestination, "precisionSpinBox");
    // Values set by code are limited to this range as well as typed ones, so the value read back
    // on OK is from 1 to 15.
    precisionSpinBox->setRange(1, 15);
    layout5->addWidget(precisionSpinBox);
    textLabel3_3_2 = MakeNamedWidget<QLabel>(groupBoxDestination, "textLabel3_3_2");
    layout5->addWidget(textLabel3_3_2);
    // layout5 was made without a parent; adding it here hands it to the grid, which then owns it.
    groupBoxDestinationLayout->addLayout(layout5, 2, 1);
    textLabel3 = MakeNamedWidget<QLabel>(groupBoxDestination, "textLabel3");
    groupBoxDestinationLayout->addWidget(textLabel3, 2, 0);
    textLabel1 = MakeNamedWidget<QLabel>(groupBoxDestination, "textLabel1");
    groupBoxDestinationLayout->addWidget(textLabel1, 0, 0);
    checkboxGeotiffDefault = MakeNamedWidget<QCheckBox>(groupBoxDestination, "checkboxGeotiffDefault");
    // Tab gives the box the focus but a click does not; the click still toggles it.
    checkboxGeotiffDefault->setFocusPolicy(Qt::TabFocus);
    groupBoxDestinationLayout->addWidget(checkboxGeotiffDefault, 1, 1);
    referenceFormatComboBox = MakeNamedWidget<QComboBox>(groupBoxDestination, "referenceFormatComboBox");
    // Without free text, the current text can only be a listed name, which the derived class looks
    // up when it stores the format.
    referenceFormatComboBox->setEditable(false);
    referenceFormatComboBox->setFocusPolicy(Qt::TabFocus);
    groupBoxDestinationLayout->addWidget(referenceFormatComboBox, 0, 1);
    textLabel1_2 = MakeNamedWidget<QLabel>(groupBoxDestination, "textLabel1_2");
    groupBoxDestinationLayout->addWidget(textLabel1_2, 3, 0);
    CPreferencesDialogBaseLayout->addWidget(groupBoxDestination, 0, 0);

    layout179 = new QVBoxLayout();
    layout179->setObjectName(QStringLiteral("layout179"));
    layout179->addWidget(OKButton);
    layout179->addWidget(CancelButton);
    // The spacer takes up the spare height and keeps both buttons at the top.
    layout179->addItem(new QSpacerItem(20, 16, QSizePolicy::Minimum, QSizePolicy::Expanding));
    CPreferencesDialogBaseLayout->addLayout(layout179, 0, 1);

    layout6 = new QHBoxLayout();
    layout6->setObjectName(QStringLiteral("layout6"));
    layout6->addItem(new QSpacerItem(100, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    showWarningButton = MakeNamedWidget<QPushButton>(this, "showWarningButton");
    // Push buttons in a dialog become the default one on focus unless this is off; OK stays the
    // default while this button has the focus.
    showWarningButton->setAutoDefault(false);
    layout6->addWidget(showWarningButton);
    layout6->addItem(new QSpacerItem(70, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    CPreferencesDialogBaseLayout->addLayout(layout6, 1, 0);

    languageChange();
    // The size hint depends on the texts, so this follows languageChange(). expandedTo() takes the
    // larger value in each direction: a hint of 600 by 150 gives 600 by 185.
    resize(QSize(548, 185).expandedTo(minimumSizeHint()));

    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // The lambdas make virtual calls when the signal arrives, so the derived class's overrides run
    // although the connections are made in the base constructor.
    connect(OKButton, &QPushButton::clicked, this, [this] { OnOKButton(); });
    connect(showWarningButton, &QPushButton::clicked, this, [this] { OnShowWarningsButton(); });
    // toggled also fires when setChecked() changes the state, so an override must expect calls the
    // user did not cause.
    connect(checkboxScriptingSupport, &QCheckBox::toggled, this, [this](bool on) { OnScriptSupportToggled(on); });

    // Each call places the second widget after the first, so the pairs form one chain and must
    // stay in this order. Without them Tab would follow the order of creation, which starts with
    // OK.
    setTabOrder(referenceFormatComboBox, checkboxGeotiffDefault);
    setTabOrder(checkboxGeotiffDefault, precisionSpinBox);
    setTabOrder(precisionSpinBox, checkboxScriptingSupport);
    setTabOrder(checkboxScriptingSupport, showWarningButton);
    setTabOrder(showWarningButton, OKButton);
    setTabOrder(OKButton, CancelButton);
}

// Qt deletes child widgets and layouts along with their parent, so the member pointers need no
// delete here.
CPreferencesDialogBase::~CPreferencesDialogBase() = default;

// Sets texts only, so it can run again without touching values or connections. The check boxes
// take their captions from the labels beside them, textLabel2 and textLabel1_2.
void CPreferencesDialogBase::languageChange()
{
    setWindowTitle(tr("Preferences"));
    OKButton->setText(tr("OK"));
    CancelButton->setText(tr("Cancel"));
    groupBoxDestination->setTitle(QString());
    checkboxScriptingSupport->setText(QString());
    textLabel2->setText(tr("Use GeoTIFF Referencing\nformat for TIFFs (if available)"));
    textLabel3_3_2->setText(tr("decimals"));
    textLabel3->setText(tr("Georeference Dialog\nTable Precision:"));
    textLabel1->setText(tr("Default Reference Format:"));
    checkboxGeotiffDefault->setText(QString());
    textLabel1_2->setText(tr("Scripting/Actions Support:"));
    showWarningButton->setText(tr("Reset all Warning Dialogs"));
}

void CPreferencesDialogBase::OnShowWarningsButton()
{
    NotImplemented("OnShowWarningsButton()");
}

// This version does not close the dialog; an override has to call done() or accept() itself.
void CPreferencesDialogBase::OnOKButton()
{
    NotImplemented("OnOKButton()");
}

void CPreferencesDialogBase::OnScriptSupportToggled(bool)
{
    NotImplemented("OnScriptSupportToggled(bool)");
}
