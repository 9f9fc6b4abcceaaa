/*
 * Builds the form by hand: a two-column grid with the picture label on the left and a column of
 * button, spacer and text label on the right. The constructor creates the widgets first, then
 * calls languageChange for the texts, and measures the form last.
 */
#include "Plugins/About/CAboutDialogBase.h"

#include "Common/Code/GUI/CWindowFlags.h"

#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

constexpr int kPictureWidth = 400;
constexpr int kPictureHeight = 264;
constexpr int kDialogWidth = 512;
constexpr int kDialogHeight = 286;

} // namespace

CAboutDialogBase::CAboutDialogBase(QWidget* parent, char const* name, bool modal, unsigned int flags)
    : QDialog(parent, Common::GUI::CWindowFlags::ToQt(flags))
{
    setObjectName(name != nullptr ? QString::fromUtf8(name) : QStringLiteral("CAboutDialogBase"));
    setModal(modal);

    CAboutDialogBaseLayout = new QGridLayout(this);
    CAboutDialogBaseLayout->setObjectName(QStringLiteral("CAboutDialogBaseLayout"));
    CAboutDialogBaseLayout->setContentsMargins(11, 11, 11, 11);
    CAboutDialogBaseLayout->setSpacing(6);
    // With this constraint the layout itself holds the dialog to its size hint, so the user cannot
    // drag it larger.
    CAboutDialogBaseLayout->setSizeConstraint(QLayout::SetFixedSize);

    pixmapAbout = new QLabel(this);
    pixmapAbout->setObjectName(QStringLiteral("pixmapAbout"));
    pixmapAbout->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Equal minimum and maximum keep the picture's space even while the label has no pixmap.
    pixmapAbout->setMinimumSize(kPictureWidth, kPictureHeight);
    pixmapAbout->setMaximumSize(kPictureWidth, kPictureHeight);
    CAboutDialogBaseLayout->addWidget(pixmapAbout, 0, 0);

    layout1 = new QVBoxLayout();
    layout1->setObjectName(QStringLiteral("layout1"));
    layout1->setContentsMargins(0, 0, 0, 0);
    layout1->setSpacing(6);
    OKButton = new QPushButton(this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    layout1->addWidget(OKButton);
    spacer1 = new QSpacerItem(41, 125, QSizePolicy::Minimum, QSizePolicy::Fixed);
    layout1->addItem(spacer1);
    textLabel1 = new QLabel(this);
    textLabel1->setObjectName(QStringLiteral("textLabel1"));
    textLabel1->setAlignment(Qt::AlignCenter);
    layout1->addWidget(textLabel1);
    // Adding the column to the grid gives the grid ownership of it; it was created without a
    // parent.
    CAboutDialogBaseLayout->addLayout(layout1, 0, 1);

    // Texts come before the measuring below because the button's text affects the size hint.
    // Called from a constructor, this runs the version here even if a subclass overrides it.
    languageChange();

    QSize const hint = minimumSizeHint();
    resize(std::max(kDialogWidth, hint.width()), std::max(kDialogHeight, hint.height()));

    connect(OKButton, &QPushButton::clicked, this, &QWidget::close);
}

CAboutDialogBase::~CAboutDialogBase() = default;

void CAboutDialogBase::languageChange()
{
    setWindowTitle(tr("About Orvella 2.0.2"));
    OKButton->setText(tr("OK"));
    textLabel1->setText(QString());
}
