/*
 * Builds, lays out and runs message boxes that can carry a "don't show again" choice. The text is
 * wrapped before it reaches the base class. exec() first consults the stored choice and, when the
 * box is silenced, returns the first button's code without showing anything. Otherwise it arranges
 * the child widgets, fixes the size, runs the box through CResponder, hands focus back to the
 * parent and stores a ticked choice. The static functions build a box without a preference on the
 * stack, so their boxes are not silenced.
 */
#include "Common/Code/GUI/CMessageBox.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

#include "Common/Code/GUI/CResponder.h"
#include "Common/Code/GUI/CShowPreferenceStore.h"

namespace Common::GUI
{
namespace
{
constexpr int kWrapColumn = 80;
constexpr int kLayoutMargin = 10;
constexpr int kLayoutSpacing = 15;

int HalfDown(int value)
{
    // Rounds towards negative infinity: 5 gives 2 and -3 gives -2, where integer division would
    // give -1.
    return static_cast<int>(std::floor(value * 0.5));
}
} // namespace

CMessageBox::CMessageBox(QWidget* parent, CString const& caption, CString const& text,
                         CMessageBoxBase::Icon icon, int button0, int button1, int button2, PreferenceKey key,
                         CString const& checkBoxText, char const* name, bool modal, unsigned int flags)
    : CMessageBoxBase(caption, PrepareMessage(text), icon, button0, button1, button2, parent, name, modal,
                      flags),
      m_flags(flags), m_preferenceKey(key), m_checkBoxText(checkBoxText)
{
}

// Delegates with kNoPreference, which leaves the box without a check box and without a stored
// choice.
CMessageBox::CMessageBox(QWidget* parent, CString const& caption, CString const& text,
                         CMessageBoxBase::Icon icon, int button0, int button1, int button2, char const* name,
                         bool modal, unsigned int flags)
    : CMessageBox(parent, caption, text, icon, button0, button1, button2, kNoPreference, CString(), name,
                  modal, flags)
{
}

CMessageBox::~CMessageBox() = default;

CString const& CMessageBox::kDontShowDefaultMessage()
{
    // Translated once, on first use; a translator installed later does not change it.
    static CString const text(tr("Don't show this message again"));
    return text;
}

CString const& CMessageBox::kTipMessage()
{
    static CString const text(tr("Don't show this tip again"));
    return text;
}

CString const& CMessageBox::kDontShowThisSessionMessage()
{
    static CString const text(tr("Don't show this message again in this session"));
    return text;
}

CString CMessageBox::GetCheckBoxText() const
{
    return m_checkBoxText;
}

bool CMessageBox::HasShowPreference() const
{
    return m_preferenceKey != kNoPreference;
}

void CMessageBox::SaveShowPreference(bool show)
{
    if (!HasShowPreference())
        return;
    // The store holds "don't show", the inverse of the argument, so SaveShowPreference(false)
    // writes true.
    CShowPreferenceStore::Get().SetBoolean(CShowPreferenceStore::EKeyKind::eCommon, m_preferenceKey, !show,
                                           CShowPreferenceStore::kDefaultPreferenceGroup());
}

bool CMessageBox::GetShowPreference() const
{
    if (!HasShowPreference())
        return true;
    // The result of GetBoolean() is not needed: when no choice is stored, this initial false
    // stands and the box is shown.
    bool dontShow = false;
    try
    {
        CShowPreferenceStore::Get().GetBoolean(CShowPreferenceStore::EKeyKind::eCommon, m_preferenceKey,
                                               dontShow, CShowPreferenceStore::kDefaultPreferenceGroup());
    }
    catch (...)
    {
        // A choice that cannot be read counts as show.
        dontShow = false;
    }
    return !dontShow;
}

// Breaks lines by turning spaces into newlines, at whichever space lies nearer to column 80 (the
// last one before it or the first one after it; the later one on a tie). A space counts as two
// columns, existing newlines start a new line, and a word longer than a line is never broken.
CString CMessageBox::PrepareMessage(CString const& text)
{
    QString result = text;
    qsizetype const length = result.size();
    int column = 0;
    qsizetype lastSpacePosition = 0;
    int lastSpaceColumn = 0;
    // The choice of a break is made only on reaching a space at or past column 80, so a last line
    // that ends before such a space stays whole even if it is longer.
    for (qsizetype position = 0; position < length; ++position)
    {
        if (result.at(position) == SPACE)
        {
            if (column < kWrapColumn)
            {
                lastSpacePosition = position;
                lastSpaceColumn = column;
            }
            else
            {
                // With spaces at columns 75 and 88 the distances are 5 and 8, so the scan goes
                // back to the earlier one and counts the rest again. With 72 and 85 they are 8 and
                // 5, and the later one breaks. A remembered column of 0 means no usable space on
                // this line.
                if (lastSpaceColumn > 0 && kWrapColumn - lastSpaceColumn < column - kWrapColumn)
                    position = lastSpacePosition;
                // One character replaces another, so the length taken before the loop stays valid.
                // The space is gone afterwards, so the scan cannot jump back to it again.
                result[position] = NEWLINE;
            }
            ++column;
        }
        // Tested separately from the space above, because a space just turned into a newline has
        // to reset the counters too.
        if (result.at(position) == NEWLINE)
        {
            column = 0;
            lastSpacePosition = 0;
            lastSpaceColumn = 0;
        }
        else
        {
            ++column;
        }
    }
    return CString(result);
}

// Maps a button's label back to its code by comparing it with the standard texts. Any other label,
// including the empty one exec() passes when there is no first button, counts as Ok.
int CMessageBox::CodeOfButtonLabel(QString const& label)
{
    if (label == ButtonText(Yes))
        return Yes;
    if (label == ButtonText(No))
        return No;
    if (label == ButtonText(Cancel))
        return Cancel;
    return Ok;
}

int CMessageBox::exec()
{
    QWidget* const parent = parentWidget();
    QPushButton const* const firstButton = findChild<QPushButton*>(QStringLiteral("button1"));
    QCheckBox* checkBox = nullptr;
    if (HasShowPreference())
    {
        if (!GetShowPreference())
        {
            // A silenced box answers as if its first button had been pressed, so that button
            // decides what happens unseen.
            int const code = CodeOfButtonLabel(firstButton ? firstButton->text() : QString());
            CResponder::Get().Note(
                QStringLiteral("box \"%1\" silenced: %2 -> %3").arg(windowTitle(), text()).arg(code));
            return code;
        }
        // The box is its parent and deletes it, so the pointer stays valid until the end of this
        // function.
        checkBox = new QCheckBox(GetCheckBoxText(), this);
    }
    LayOut(checkBox);
    adjustSize();
    // Has to follow LayOut(), since the minimum size comes from the layout. The user cannot resize
    // the box after this.
    setFixedSize(minimumWidth(), minimumHeight());
    // Comes after the size is fixed, because centring uses the final width and height.
    if (parent)
        CentreOnScreen();

    activateWindow();
    setFocus();
    int const result = CResponder::Get().Exec(*this);
    if (parent)
    {
        parent->activateWindow();
        parent->setFocus();
    }
    // Saved whichever button closed the box. An unticked check box writes nothing, so an existing
    // choice is not overwritten.
    if (checkBox && checkBox->isChecked())
        SaveShowPreference(false);
    return result;
}

void CMessageBox::LayOut(QWidget* checkBox)
{
    // A second exec() on the same box keeps the layout built the first time.
    if (layout())
        return;
    auto* const textLabel = findChild<QLabel*>(QStringLiteral("messageBoxText"));
    auto* const iconLabel = findChild<QLabel*>(QStringLiteral("icon"));

    auto* const boxLayout = new QVBoxLayout(this);
    boxLayout->setContentsMargins(kLayoutMargin, kLayoutMargin, kLayoutMargin, kLayoutMargin);
    boxLayout->setSpacing(kLayoutSpacing);

    auto* const textRow = new QHBoxLayout();
    if (iconLabel)
        textRow->addWidget(iconLabel);
    auto* const texts = new QVBoxLayout();
    if (textLabel)
        texts->addWidget(textLabel);
    // An empty detail is left out of the layout, so it takes up no spacing.
    if (auto* const detailLabel = findChild<QLabel*>(QStringLiteral("messageBoxDetail")); detailLabel && !detailLabel->text().isEmpty())
        texts->addWidget(detailLabel);
    textRow->addLayout(texts);
    boxLayout->addLayout(textRow);

    if (checkBox)
        boxLayout->addWidget(checkBox);

    auto* const buttonRow = new QHBoxLayout();
    // Equal stretches before and after the buttons keep the row centred.
    buttonRow->addStretch(1);
    for (char const* name : {"button1", "button2", "button3"})
    {
        if (auto* const button = findChild<QPushButton*>(QString::fromLatin1(name)))
            buttonRow->addWidget(button);
    }
    buttonRow->addStretch(1);
    boxLayout->addLayout(buttonRow);
}

void CMessageBox::CentreOnScreen()
{
    QScreen const* const screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect const area = screen->availableGeometry();
    // With an area 1440 wide starting at 0 and a box 401 wide, left is 720 + 0 - 200 = 520. Adding
    // the area's own offset keeps the box clear of reserved screen edges and correct when the area
    // does not start at 0.
    int const left = HalfDown(area.width()) + area.left() - HalfDown(width());
    int const top = HalfDown(area.height()) + area.top() - HalfDown(height());
    move(left, top);
}

int CMessageBox::ShowMessage(QWidget* parent, CString const& caption, CMessageBoxBase::Icon icon,
                             CString const& text, int button0, int button1, int button2)
{
    CMessageBox box(parent, caption, text, icon, button0, button1, button2, nullptr, true, kBoxWindowFlags);
    return box.exec();
}

int CMessageBox::ShowMessageWithDetail(QWidget* parent, CString const& caption, CMessageBoxBase::Icon icon,
                                       CString const& text, CString const& detail, int button0, int button1,
                                       int button2)
{
    CMessageBox box(parent, caption, text, icon, button0, button1, button2, nullptr, true, kBoxWindowFlags);
    // Must come before exec(), which decides while laying out whether the detail label has text to
    // show.
    box.SetDetail(detail);
    return box.exec();
}

int CMessageBox::warning(QWidget* parent, CString const& caption, CString const& text, int button0,
                         int button1, int button2)
{
    return ShowMessage(parent, caption, Warning, text, button0, button1, button2);
}

int CMessageBox::question(QWidget* parent, CString const& caption, CString const& text, int button0,
                          int button1, int button2)
{
    return ShowMessage(parent, caption, Question, text, button0, button1, button2);
}

int CMessageBox::information(QWidget* parent, CString const& caption, CString const& text, int button0,
                             int button1, int button2)
{
    return ShowMessage(parent, caption, Information, text, button0, button1, button2);
}

int CMessageBox::critical(QWidget* parent, CString const& caption, CString const& text, int button0,
                          int button1, int button2)
{
    return ShowMessage(parent, caption, Critical, text, button0, button1, button2);
}

} // namespace Common::GUI
