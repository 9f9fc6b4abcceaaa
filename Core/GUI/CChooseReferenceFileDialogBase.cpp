/*
 * Builds the chooser's form in the constructor: label, list and check box stacked in a column,
 * with a row of buttons below. The constructor creates the widgets, has languageChange fill in the
 * texts, then connects the buttons. Cancel rejects the dialog by itself, while OK does only what
 * an override of OnOKButton does. Filling the list is left to the users of the form, through its
 * public widget pointers.
 */
#include "Core/GUI/CChooseReferenceFileDialogBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ORV::MainPalette
{

CChooseReferenceFileDialogBase::CChooseReferenceFileDialogBase(QWidget* parent, char const* name, bool modal,
                                                               Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name ? QString::fromUtf8(name) : QStringLiteral("CChooseReferenceFileDialogBase"));
    setModal(modal);

    CChooseReferenceFileDialogBaseLayout = new QVBoxLayout(this);
    CChooseReferenceFileDialogBaseLayout->setObjectName(
        QStringLiteral("CChooseReferenceFileDialogBaseLayout"));
    CChooseReferenceFileDialogBaseLayout->setContentsMargins(11, 11, 11, 11);
    CChooseReferenceFileDialogBaseLayout->setSpacing(6);

    textLabel = new QLabel(this);
    textLabel->setObjectName(QStringLiteral("textLabel"));
    CChooseReferenceFileDialogBaseLayout->addWidget(textLabel);

    referenceFilesCombobox = new QComboBox(this);
    referenceFilesCombobox->setObjectName(QStringLiteral("referenceFilesCombobox"));
    CChooseReferenceFileDialogBaseLayout->addWidget(referenceFilesCombobox);

    useDefaultCheckbox = new QCheckBox(this);
    useDefaultCheckbox->setObjectName(QStringLiteral("useDefaultCheckbox"));
    CChooseReferenceFileDialogBaseLayout->addWidget(useDefaultCheckbox);

    // Made without a parent because addLayout below hands it to the column layout, which then owns
    // it.
    buttonsLayout = new QHBoxLayout();
    buttonsLayout->setObjectName(QStringLiteral("buttonsLayout"));
    // Takes up the spare width on the left, so both buttons sit at the right edge.
    buttonsLayout->addStretch();
    okButton = new QPushButton(this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setDefault(true);
    buttonsLayout->addWidget(okButton);
    cancelButton = new QPushButton(this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    buttonsLayout->addWidget(cancelButton);
    CChooseReferenceFileDialogBaseLayout->addLayout(buttonsLayout);

    // Has to follow the creation of the widgets, whose pointers it uses.
    languageChange();

    // OnOKButton is virtual, so a click reaches the override of a derived dialog.
    connect(okButton, &QPushButton::clicked, this, &CChooseReferenceFileDialogBase::OnOKButton);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

CChooseReferenceFileDialogBase::~CChooseReferenceFileDialogBase() = default;

void CChooseReferenceFileDialogBase::languageChange()
{
    setWindowTitle(tr("Reference File Ambiguity"));
    textLabel->setText(
        tr("Multiple reference files found.\nPlease choose a reference file from the list below."));
    useDefaultCheckbox->setText(tr("Always use the default reference format if available."));
    okButton->setText(tr("OK"));
    cancelButton->setText(tr("Cancel"));
}

// Leaves the dialog open: an override has to close it.
void CChooseReferenceFileDialogBase::OnOKButton() {}

} // namespace ORV::MainPalette
