/*
 * Builds a dialog from an icon, a text and up to three button codes, and places its children by
 * hand while no layout is installed. The constructor creates the labels, then the buttons, then
 * settles the default and Escape codes; placement comes last because it reads the labels and the
 * button array. A click ends the dialog through done() with that button's code, and reject() does
 * the same with the Escape code. sizeHint and PlaceChildren work out the same geometry separately,
 * so a change to one needs a matching change to the other.
 */
#include "Common/Code/GUI/CMessageBoxBase.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

#include "Common/Code/GUI/CMessageBoxBaseLabel.h"
#include "Common/Code/GUI/CWindowFlags.h"

namespace
{
constexpr int kMargin = 11;
constexpr int kSpacing = 6;
constexpr int kIconSize = 32;

QPixmap StandardIcon(CMessageBoxBase::Icon icon, QStyle* style)
{
    QStyle::StandardPixmap pixmap;
    switch (icon)
    {
    case CMessageBoxBase::Information:
        pixmap = QStyle::SP_MessageBoxInformation;
        break;
    case CMessageBoxBase::Warning:
        pixmap = QStyle::SP_MessageBoxWarning;
        break;
    case CMessageBoxBase::Critical:
        pixmap = QStyle::SP_MessageBoxCritical;
        break;
    case CMessageBoxBase::Question:
        pixmap = QStyle::SP_MessageBoxQuestion;
        break;
    // NoIcon gives a null pixmap, which sizing and placement treat as a zero-size icon without a
    // gap beside it.
    default:
        return QPixmap();
    }
    return style->standardIcon(pixmap).pixmap(kIconSize, kIconSize);
}
} // namespace

CMessageBoxBase::CMessageBoxBase(QString const& caption, QString const& text, Icon icon, int button0,
                                 int button1, int button2, QWidget* parent, char const* name, bool modal,
                                 unsigned int flags)
    : QDialog(parent), m_icon(icon)
{
    if (name)
        setObjectName(QString::fromUtf8(name));
    setWindowFlags(Common::GUI::CWindowFlags::ToQt(flags));
    // Either source is enough: a false argument does not undo modality asked for by the flags.
    setModal(modal || Common::GUI::CWindowFlags::IsShowModal(flags));
    setWindowTitle(caption);

    // Child order matters: copying a box's texts walks its labels in creation order.
    m_textLabel = new CMessageBoxBaseLabel(text, this);
    m_iconLabel = new QLabel(this);
    m_iconLabel->setObjectName(QStringLiteral("icon"));
    m_iconLabel->setPixmap(StandardIcon(icon, style()));

    int const codes[] = {button0, button1, button2};
    for (int position = 0; position < 3; ++position)
        AddButton(position, codes[position]);

    int const buttonCount =
        static_cast<int>(std::count_if(m_codes.begin(), m_codes.end(), [](int code) { return code != 0; }));
    // No argument carried Default, so the first button that exists takes the role, whatever its
    // position. Codes 0, Cancel, Ok make Cancel (2) the default.
    if (m_defaultCode == 0)
    {
        auto const first = std::find_if(m_codes.begin(), m_codes.end(), [](int code) { return code != 0; });
        if (first != m_codes.end())
        {
            m_defaultCode = *first;
            m_buttons[static_cast<std::size_t>(first - m_codes.begin())]->setDefault(true);
        }
    }
    // A lone button also answers Escape. With two or more buttons and no Escape flag the code
    // stays -1, and reject() then does nothing.
    if (m_escapeCode < 0 && buttonCount == 1)
        m_escapeCode = m_defaultCode;
    PlaceChildren();
}

CMessageBoxBase::~CMessageBoxBase() = default;

QString CMessageBoxBase::ButtonText(int code)
{
    // The mask drops the Default and Escape bits, so 0x101 is looked up as 1, Ok.
    switch (code & ButtonMask)
    {
    case Ok:
        return tr("OK");
    case Cancel:
        return tr("Cancel");
    case Yes:
        return tr("&Yes");
    case No:
        return tr("&No");
    case Abort:
        return tr("&Abort");
    case Retry:
        return tr("&Retry");
    case Ignore:
        return tr("&Ignore");
    case YesAll:
        return tr("Yes to &All");
    case NoAll:
        return tr("N&o to All");
    default:
        return QString();
    }
}

QString CMessageBoxBase::text() const
{
    return m_textLabel->text();
}

void CMessageBoxBase::SetDetail(QString const& detail)
{
    // The label is made on first use and then reused; an empty detail hides it but keeps it.
    if (m_detailLabel == nullptr)
    {
        m_detailLabel = new QLabel(this);
        m_detailLabel->setObjectName(QStringLiteral("messageBoxDetail"));
        // Plain text shows markup characters in a value or path literally.
        m_detailLabel->setTextFormat(Qt::PlainText);
        m_detailLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    m_detailLabel->setText(detail);
    // A child added to a window already on screen stays hidden until shown explicitly, so this
    // also serves a detail set while the box is open.
    m_detailLabel->setVisible(!detail.isEmpty());
    PlaceChildren();
    updateGeometry();
    // updateGeometry alone does not resize a top-level window, so an open box is fitted to the new
    // hint here.
    if (isVisible())
        adjustSize();
}

QString CMessageBoxBase::Detail() const
{
    return m_detailLabel != nullptr ? m_detailLabel->text() : QString();
}

QSize CMessageBoxBase::TextBlockSize() const
{
    QSize size = m_textLabel->sizeHint();
    if (m_detailLabel != nullptr && !m_detailLabel->text().isEmpty())
    {
        QSize const detail = m_detailLabel->sizeHint();
        // The wider line sets the width and the heights add up with one gap: a 200x40 text and a
        // 260x16 detail give 260x62.
        size = QSize(std::max(size.width(), detail.width()), size.height() + kSpacing + detail.height());
    }
    return size;
}

int CMessageBoxBase::DefaultButtonCode() const
{
    return m_defaultCode != 0 ? m_defaultCode : static_cast<int>(Ok);
}

void CMessageBoxBase::AddButton(int position, int codeWithFlags)
{
    int const code = codeWithFlags & ButtonMask;
    // The slot keeps its null button and zero code, which the loops over the buttons skip.
    if (code == 0)
        return;
    auto* const button = new QPushButton(ButtonText(code), this);
    // The name follows the argument position, not the number of buttons: codes Ok, 0, Cancel give
    // button1 and button3.
    button->setObjectName(QStringLiteral("button%1").arg(position + 1));
    button->setAutoDefault(true);
    std::size_t const index = static_cast<std::size_t>(position);
    m_buttons[index] = button;
    m_codes[index] = code;
    // If several arguments carry the same flag, the first one wins, for Default as for Escape.
    if ((codeWithFlags & Default) && m_defaultCode == 0)
    {
        m_defaultCode = code;
        button->setDefault(true);
    }
    if ((codeWithFlags & Escape) && m_escapeCode < 0)
        m_escapeCode = code;
    connect(button, &QPushButton::clicked, this, [this, code] { done(code); });
}

// QDialog brings both the Escape key and the closing of the window here. Without an Escape code
// the box stays open, so the user has to press a button.
void CMessageBoxBase::reject()
{
    if (m_escapeCode >= 0)
        done(m_escapeCode);
}

QSize CMessageBoxBase::sizeHint() const
{
    if (layout())
        return QDialog::sizeHint();
    QSize const textSize = TextBlockSize();
    QSize const iconSize = m_iconLabel->pixmap().isNull() ? QSize(0, 0) : m_iconLabel->sizeHint();
    int buttonsWidth = 0;
    int buttonHeight = 0;
    for (QPushButton const* button : m_buttons)
    {
        if (!button)
            continue;
        buttonsWidth += button->sizeHint().width() + kSpacing;
        buttonHeight = std::max(buttonHeight, button->sizeHint().height());
    }
    // With a 200x40 text, a 32x32 icon and one 80x24 button, the row is 32 + 6 + 200 = 238 wide,
    // the box 238 + 22 = 260 wide and 40 + 6 + 24 + 22 = 92 high.
    int const rowWidth = iconSize.width() + (iconSize.width() > 0 ? kSpacing : 0) + textSize.width();
    int const width = std::max(rowWidth, buttonsWidth) + 2 * kMargin;
    int const height = std::max(textSize.height(), iconSize.height()) + kSpacing + buttonHeight + 2 * kMargin;
    return QSize(width, height);
}

void CMessageBoxBase::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Once a layout is installed it owns the geometry, and placing by hand would work against it.
    if (!layout())
        PlaceChildren();
}

// Without a layout of its own the box places its children by hand: the icon left of the text,
// the buttons centred in a row below.
void CMessageBoxBase::PlaceChildren()
{
    QSize const iconSize = m_iconLabel->pixmap().isNull() ? QSize(0, 0) : m_iconLabel->sizeHint();
    QSize const textSize = TextBlockSize();
    m_iconLabel->setGeometry(kMargin, kMargin, iconSize.width(), iconSize.height());
    int const textLeft = kMargin + iconSize.width() + (iconSize.width() > 0 ? kSpacing : 0);
    QSize const ownText = m_textLabel->sizeHint();
    m_textLabel->setGeometry(textLeft, kMargin, ownText.width(), ownText.height());
    if (m_detailLabel != nullptr)
        m_detailLabel->setGeometry(textLeft, kMargin + ownText.height() + kSpacing, m_detailLabel->sizeHint().width(),
                                   m_detailLabel->sizeHint().height());
    // Starting one gap below zero leaves n buttons with n - 1 gaps: two buttons of 80 give -6 + 86
    // + 86 = 166.
    int buttonsWidth = -kSpacing;
    for (QPushButton const* button : m_buttons)
    {
        if (button)
            buttonsWidth += button->sizeHint().width() + kSpacing;
    }
    // In a box 260 wide that row starts at (260 - 166) / 2 = 47; in a box too narrow for it, the
    // row starts at the margin instead of further left.
    int x = std::max(kMargin, (width() - buttonsWidth) / 2);
    int const y = kMargin + std::max(textSize.height(), iconSize.height()) + kSpacing;
    for (QPushButton* button : m_buttons)
    {
        if (!button)
            continue;
        QSize const hint = button->sizeHint();
        button->setGeometry(x, y, hint.width(), hint.height());
        x += hint.width() + kSpacing;
    }
}
