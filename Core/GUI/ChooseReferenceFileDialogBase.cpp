/*
 * Builds a fixed-size chooser form on a grid: label, list and check box in the left column, the
 * buttons in the right one. The constructor creates and places the widgets, has languageChange set
 * the texts, and only then connects the buttons and sets the tab order. Cancel rejects the dialog
 * directly; OK goes through the virtual OnOKButton. The handlers here merely log a warning, so a
 * derived dialog supplies the behaviour, and the public widget pointers let other code fill and
 * read the list.
 */
#include "Core/GUI/ChooseReferenceFileDialogBase.h"

#include "Common/Code/GUI/NamedWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace
{

using Common::GUI::MakeNamedWidget;

} // namespace

ChooseReferenceFileDialogBase::ChooseReferenceFileDialogBase(QWidget* parent, char const* name, bool modal,
                                                             Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name ? QString::fromUtf8(name) : QStringLiteral("CChooseReferenceDialogBase"));
    setModal(modal);

    CChooseReferenceDialogBaseLayout = new QGridLayout(this);
    CChooseReferenceDialogBaseLayout->setObjectName(QStringLiteral("CChooseReferenceDialogBaseLayout"));
    CChooseReferenceDialogBaseLayout->setContentsMargins(11, 11, 11, 11);
    CChooseReferenceDialogBaseLayout->setSpacing(6);
    // The dialog keeps the size its layout asks for and cannot be resized by the user, so longer
    // translated texts enlarge it.
    CChooseReferenceDialogBaseLayout->setSizeConstraint(QLayout::SetFixedSize);

    OKButton = MakeNamedWidget<QPushButton>(this, "OKButton");
    OKButton->setEnabled(true);
    OKButton->setDefault(true);
    CancelButton = MakeNamedWidget<QPushButton>(this, "CancelButton");
    referenceFilesCombobox = MakeNamedWidget<QComboBox>(this, "referenceFilesCombobox");
    referenceFilesCombobox->setEditable(false);
    // The list starts disabled and has to be enabled before the user can choose from it.
    referenceFilesCombobox->setEnabled(false);
    referenceFilesCombobox->setFocusPolicy(Qt::TabFocus);
    CChooseReferenceDialogBaseLayout->addWidget(referenceFilesCombobox, 1, 0);
    textLabel2 = MakeNamedWidget<QLabel>(this, "textLabel2");
    CChooseReferenceDialogBaseLayout->addWidget(textLabel2, 0, 0);
    useDefaultCheckbox = MakeNamedWidget<QCheckBox>(this, "useDefaultCheckbox");
    CChooseReferenceDialogBaseLayout->addWidget(useDefaultCheckbox, 2, 0);

    layout3 = new QVBoxLayout();
    layout3->setObjectName(QStringLiteral("layout3"));
    layout3->setSpacing(6);
    layout3->addWidget(OKButton);
    layout3->addWidget(CancelButton);
    // Takes up the spare height below the buttons, which keeps them at the top of their column.
    layout3->addItem(new QSpacerItem(20, 5, QSizePolicy::Minimum, QSizePolicy::Expanding));
    CChooseReferenceDialogBaseLayout->addLayout(layout3, 0, 1, 3, 1);

    // In a constructor this virtual call runs the version of this class, not an override; the
    // widgets must exist by now.
    languageChange();
    resize(QSize(379, 113).expandedTo(minimumSizeHint()));

    connect(OKButton, &QPushButton::clicked, this, [this] { OnOKButton(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // Each call links one pair, so the calls follow the tab order: OK, Cancel, list, check box.
    setTabOrder(OKButton, CancelButton);
    setTabOrder(CancelButton, referenceFilesCombobox);
    setTabOrder(referenceFilesCombobox, useDefaultCheckbox);
}

ChooseReferenceFileDialogBase::~ChooseReferenceFileDialogBase() = default;

void ChooseReferenceFileDialogBase::languageChange()
{
    setWindowTitle(tr("Reference File Ambiguity"));
    OKButton->setText(tr("OK"));
    CancelButton->setText(tr("Cancel"));
    textLabel2->setText(tr("Multiple reference files found.\nPlease choose a reference file from the list below."));
    useDefaultCheckbox->setText(tr("Always use the default reference format if available."));
}

void ChooseReferenceFileDialogBase::OnReferenceFilesChanged(QString const&)
{
    qWarning("ChooseReferenceFileDialogBase::OnReferenceFilesChanged(const QString&): Not implemented yet");
}

void ChooseReferenceFileDialogBase::OnUseDefaultReferenceChanged(int)
{
    qWarning("ChooseReferenceFileDialogBase::OnUseDefaultReferenceChanged(int): Not implemented yet");
}

void ChooseReferenceFileDialogBase::OnOKButton()
{
    qWarning("ChooseReferenceFileDialogBase::OnOKButton(): Not implemented yet");
}
