/*
 * Builds the form of the progress dialog in code: an outer vertical layout takes the main label, a
 * row with the main bar and the cancel button, then the secondary label and bar. The constructor
 * makes the widgets first, lets languageChange set their texts and then sizes the dialog from its
 * layout. The widgets are children of the dialog, which deletes them. The cancel icon is painted
 * at run time, so it needs no image file.
 */
#include "Common/Code/GUI/CQtProgressDialogBase.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
constexpr int kMaximumWidth = 32767;
constexpr int kPictureSize = 16;
} // namespace

CQtProgressDialogBase::CQtProgressDialogBase(QWidget* parent, char const* name, bool modal,
                                             Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name ? QString::fromUtf8(name) : QStringLiteral("CQtProgressDialogBase"));
    setModal(modal);
    setSizeGripEnabled(false);

    CQtProgressDialogBaseLayout = new QVBoxLayout(this);
    CQtProgressDialogBaseLayout->setObjectName(QStringLiteral("CQtProgressDialogBaseLayout"));
    CQtProgressDialogBaseLayout->setContentsMargins(11, 11, 11, 11);
    CQtProgressDialogBaseLayout->setSpacing(6);

    m_mainLabel = new QLabel(this);
    m_mainLabel->setObjectName(QStringLiteral("m_mainLabel"));
    m_mainLabel->setMaximumSize(kMaximumWidth, 32);
    CQtProgressDialogBaseLayout->addWidget(m_mainLabel);

    // Made without a parent; addLayout below hands it to the outer layout, which then owns it.
    m_mainLayout = new QHBoxLayout();
    m_mainLayout->setObjectName(QStringLiteral("m_mainLayout"));
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->setSpacing(6);

    m_mainProgress = new QProgressBar(this);
    m_mainProgress->setObjectName(QStringLiteral("m_mainProgress"));
    m_mainProgress->setMinimumSize(0, 0);
    m_mainProgress->setValue(0);
    m_mainProgress->setTextVisible(false);
    m_mainLayout->addWidget(m_mainProgress);

    m_cancelButton = new QToolButton(this);
    m_cancelButton->setObjectName(QStringLiteral("m_cancelButton"));
    m_cancelButton->setMaximumSize(16, 16);
    m_cancelButton->setIcon(QIcon(CancelPicture()));
    m_cancelButton->setIconSize(QSize(kPictureSize, kPictureSize));
    m_mainLayout->addWidget(m_cancelButton);
    CQtProgressDialogBaseLayout->addLayout(m_mainLayout);

    m_secondaryLabel = new QLabel(this);
    m_secondaryLabel->setObjectName(QStringLiteral("m_secondaryLabel"));
    m_secondaryLabel->setMaximumSize(kMaximumWidth, 32);
    CQtProgressDialogBaseLayout->addWidget(m_secondaryLabel);

    m_secondaryProgress = new QProgressBar(this);
    m_secondaryProgress->setObjectName(QStringLiteral("m_secondaryProgress"));
    m_secondaryProgress->setMaximumSize(kMaximumWidth, 10);
    m_secondaryProgress->setValue(0);
    m_secondaryProgress->setTextVisible(false);
    CQtProgressDialogBaseLayout->addWidget(m_secondaryProgress);

    // Comes after all the widgets, which it uses. It runs this class's version even if a subclass
    // overrides it, since the subclass part does not exist yet.
    languageChange();
    QSize const hint = minimumSizeHint();
    // At least 387 by 108, and more if the layout needs it: a hint of 420 by 90 gives 420 by 108.
    resize(std::max(387, hint.width()), std::max(108, hint.height()));
}

CQtProgressDialogBase::~CQtProgressDialogBase() = default;

void CQtProgressDialogBase::languageChange()
{
    setWindowTitle(tr("Progress"));
    // Both labels are emptied, so a call during work wipes the texts shown until they are set
    // again.
    m_mainLabel->setText(QString());
    m_cancelButton->setText(QString());
    m_cancelButton->setToolTip(tr("Cancel"));
    m_secondaryLabel->setText(QString());
}

void CQtProgressDialogBase::CancelButtonClicked()
{
    qWarning("CQtProgressDialogBase::CancelButtonClicked(): Not implemented yet");
}

QPixmap CQtProgressDialogBase::CancelPicture()
{
    QImage picture(kPictureSize, kPictureSize, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so they are cleared before the painting.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(150, 150, 150));
    painter.drawEllipse(QRectF(1, 1, 14, 14));
    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    // Both strokes run between 5.5 and 10.5 and cross at 8, the centre of the circle, which spans
    // 1 to 15.
    painter.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
    painter.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
    painter.end();
    return QPixmap::fromImage(picture);
}
