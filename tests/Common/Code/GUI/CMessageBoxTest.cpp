/*
 * Checks the wrapping of message texts, the message box and its "don't show again" choice, the
 * display of errors, and the responder that answers dialogs in place of a user. Most tests queue
 * an action, a result or a file name first and then open a box, because the opening call returns
 * only when the box has closed. The responder applies the queued answer, or a default one when
 * nothing is queued, and writes lines to a log. The tests then compare return values, stored
 * preferences and that log.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <stdexcept>

#include "Common/Code/GUI/CErrorFunnel.h"
#include "Common/Code/GUI/CMessageBox.h"
#include "Common/Code/GUI/CSafeMessageBox.h"
#include "Common/Code/GUI/CWindowFlags.h"
#include "Common/Code/General/CException.h"
#include "GuiTestSupport.h"

namespace
{
using Common::CString;
using Common::GUI::CMessageBox;
using Common::GUI::CResponder;
using Common::GUI::CShowPreferenceStore;
using Kind = Common::GUI::CShowPreferenceStore::EKeyKind;

constexpr int kKey = 21;

QString Repeat(char c, int count)
{
    return QString(count, QLatin1Char(c));
}

// ---- Wrapping -------------------------------------------------------------------------------

struct WrapCase
{
    // Becomes the last part of the GoogleTest name, so it must be unique among the cases and free
    // of spaces and punctuation.
    char const* name;
    QString text;
    QString wrapped;
};

class PrepareMessageTest : public testing::TestWithParam<WrapCase>
{
};

TEST_P(PrepareMessageTest, BreaksAtTheSpaceNearestColumn80)
{
    WrapCase const& c = GetParam();
    QString const result = CMessageBox::PrepareMessage(CString(c.text));
    EXPECT_EQ(c.wrapped, result);
    // A break replaces a space with a newline and adds nothing, so the length must not change.
    EXPECT_EQ(c.text.size(), result.size());
}

// In these cases a line is broken only when a space beyond column 80 turns up, and that space is
// then weighed against the last one before it. In EarlierSpaceNearerByOne the spaces fall at 77
// and at 77 + 2 + 5 = 84, so 3 before beats 4 after. In SeveralLines the second line has a space
// at 78 but none after it, so it stays whole.
INSTANTIATE_TEST_SUITE_P(
    Wrapping, PrepareMessageTest,
    testing::Values(
        WrapCase{"LongWordStaysOneLine", Repeat('a', 200), Repeat('a', 200)},
        WrapCase{"ShortTextUnchanged", "Hello world", "Hello world"},
        WrapCase{"SpaceBeforeColumn80IsOnlyRemembered", Repeat('a', 79) + " b", Repeat('a', 79) + " b"},
        // The space at 78 is 2 columns before 80, the next one (spaces count two) 3 after: go back.
        WrapCase{"EarlierSpaceNearer", Repeat('a', 78) + " bbb cc", Repeat('a', 78) + "\nbbb cc"},
        // 77 is 3 before; the next space at 83 is 3 after: a tie breaks at the later one.
        WrapCase{"TieTakesLaterSpace", Repeat('a', 77) + " bbbb c", Repeat('a', 77) + " bbbb\nc"},
        WrapCase{"LaterSpaceNearer", Repeat('a', 77) + " bbb c", Repeat('a', 77) + " bbb\nc"},
        WrapCase{"EarlierSpaceNearerByOne", Repeat('a', 77) + " bbbbb c", Repeat('a', 77) + "\nbbbbb c"},
        WrapCase{"NewlineRestartsTheCount", "xyz\n" + Repeat('a', 78) + " bbb cc",
                 "xyz\n" + Repeat('a', 78) + "\nbbb cc"},
        // A space at column 0 is never taken as the earlier break.
        WrapCase{"SpaceAtColumnZeroNeverChosen", " " + Repeat('a', 85) + " b", " " + Repeat('a', 85) + "\nb"},
        WrapCase{"FarEarlierSpaceLeavesLongWordWhole", "aaaaa " + Repeat('a', 100) + " b",
                 "aaaaa " + Repeat('a', 100) + "\nb"},
        WrapCase{"SeveralLines", Repeat('a', 78) + " " + Repeat('b', 78) + " " + Repeat('c', 5),
                 Repeat('a', 78) + "\n" + Repeat('b', 78) + " " + Repeat('c', 5)}),
    [](testing::TestParamInfo<WrapCase> const& wrapCase) { return std::string(wrapCase.param.name); });

// ---- The base box ---------------------------------------------------------------------------

TEST(MessageBoxBaseTest, ButtonLabelsFollowTheirCodes)
{
    // The index is the button code, so the order of this array matters; code 0 has an empty label.
    char const* const labels[] = {"",       "OK",     "Cancel",  "&Yes",        "&No",
                                  "&Abort", "&Retry", "&Ignore", "Yes to &All", "N&o to All"};
    for (int code = 0; code <= 9; ++code)
        EXPECT_EQ(QString::fromLatin1(labels[code]), CMessageBoxBase::ButtonText(code)) << code;
    // A code may carry Default or Escape as an added flag, which must not affect the label.
    EXPECT_EQ(QStringLiteral("&Yes"),
              CMessageBoxBase::ButtonText(CMessageBoxBase::Yes | CMessageBoxBase::Default));
}

TEST(MessageBoxBaseTest, ChildrenKeepTheirNamesAndFlagsChooseDefaultAndEscape)
{
    CMessageBoxBase box("Caption", "Text", CMessageBoxBase::Question, CMessageBoxBase::Yes,
                        CMessageBoxBase::No | CMessageBoxBase::Default,
                        CMessageBoxBase::Cancel | CMessageBoxBase::Escape);
    // The object names are relied on: tests below look up the text and the buttons by them, so
    // renaming a child breaks those lookups.
    ASSERT_NE(nullptr, box.findChild<QLabel*>("messageBoxText"));
    EXPECT_EQ(QStringLiteral("Text"), box.findChild<QLabel*>("messageBoxText")->text());
    ASSERT_NE(nullptr, box.findChild<QLabel*>("icon"));
    EXPECT_EQ(QStringLiteral("&Yes"), box.findChild<QPushButton*>("button1")->text());
    EXPECT_EQ(QStringLiteral("&No"), box.findChild<QPushButton*>("button2")->text());
    EXPECT_EQ(QStringLiteral("Cancel"), box.findChild<QPushButton*>("button3")->text());
    // The codes come back without their flags, as No and not as No | Default.
    EXPECT_EQ(CMessageBoxBase::No, box.DefaultButtonCode());
    EXPECT_EQ(CMessageBoxBase::Cancel, box.EscapeButtonCode());
    EXPECT_EQ(QStringLiteral("Caption"), box.windowTitle());

    // A code of 0 creates no button. With one button and no flags, that button serves as both the
    // default and the escape choice.
    CMessageBoxBase single("Caption", "Text", CMessageBoxBase::Warning, CMessageBoxBase::Ok, 0, 0);
    EXPECT_EQ(nullptr, single.findChild<QPushButton*>("button2"));
    EXPECT_EQ(CMessageBoxBase::Ok, single.DefaultButtonCode());
    EXPECT_EQ(CMessageBoxBase::Ok, single.EscapeButtonCode());
}

// One numeric flag word with the Qt hints and the show-modal answer expected for it.
struct FlagCase
{
    unsigned int qt3;
    Qt::WindowFlags qt6;
    bool showModal;
};

TEST(WindowFlagsTest, NumericFlagsMapToQtHints)
{
    // The rows differ in ways that separate the two results. 0x40000d2 is 0xd0 plus 0x4000002: the
    // hints stay the same and only the modal answer changes. 0x1f0 is 0xd0 plus 0x120 and gains
    // the system menu hint.
    FlagCase const cases[] = {
        {0x0, Qt::Dialog, false},
        {0xd0, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint, false},
        {0x40000d2, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint, true},
        {0x1f0, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint, false},
        {0x1 | 0x2000, Qt::Window | Qt::FramelessWindowHint, false},
    };
    for (FlagCase const& c : cases)
    {
        // The flag word is printed in hex on failure, so that it can be matched with its row in
        // the table.
        EXPECT_EQ(c.qt6, Common::GUI::CWindowFlags::ToQt(c.qt3)) << std::hex << c.qt3;
        EXPECT_EQ(c.showModal, Common::GUI::CWindowFlags::IsShowModal(c.qt3)) << std::hex << c.qt3;
    }
}

// ---- Running boxes --------------------------------------------------------------------------

class MessageBoxTest : public GuiTest::GuiFixture
{
protected:
    // The stored value means "do not show", so true is what silences a box.
    void Silence(int key)
    {
        store.SetBoolean(Kind::eCommon, key, true, CShowPreferenceStore::kDefaultPreferenceGroup());
    }
    // The return value tells whether an entry exists and the reference receives it, so a missing
    // entry can be told from a stored false.
    bool Stored(int key, bool& value) const
    {
        return store.GetBoolean(Kind::eCommon, key, value, CShowPreferenceStore::kDefaultPreferenceGroup());
    }
};

TEST_F(MessageBoxTest, ShownBoxIsLoggedAndAnsweredWithItsDefaultButton)
{
    // Nothing is queued, so the box is answered with the button flagged as Default, here the
    // second one.
    int const result = CMessageBox::question(nullptr, "Orvella", "Proceed?", CMessageBox::Yes,
                                             CMessageBox::No | CMessageBox::Default);
    EXPECT_EQ(CMessageBox::No, result);
    ASSERT_EQ(2, Log().size());
    EXPECT_EQ(QStringLiteral("box \"Orvella\": Proceed?"), Log().at(0));
    // The result is logged as a number; 4 is the code of No, as in the label table above.
    EXPECT_EQ(QStringLiteral("box \"Orvella\" -> 4"), Log().at(1));
}

// The detail line names what the text is about, below the text and inside the box, and the log
// gives it after the text; the text itself stays as it was.
TEST_F(MessageBoxTest, TheDetailLineShowsBelowTheTextAndIsLogged)
{
    QString const detail = QStringLiteral("/a/folder/that/is/far/longer/than/the/text/of/the/box/above/it");
    CResponder::Get().PushAction(
        [&](QDialog& dialog)
        {
            // The responder passes a plain QDialog; the cast relies on the box below being the
            // next dialog to run.
            auto& box = static_cast<CMessageBoxBase&>(dialog);
            EXPECT_EQ(box.text(), QStringLiteral("Create it?"));
            EXPECT_EQ(box.Detail(), detail);
            auto const* text = dialog.findChild<QLabel*>("messageBoxText");
            auto const* line = dialog.findChild<QLabel*>("messageBoxDetail");
            // ASSERT leaves only this lambda, not the test; the button is then not clicked and the
            // run ends with the default answer.
            ASSERT_NE(line, nullptr);
            EXPECT_TRUE(line->isVisible());
            // QRect::bottom() is the last row inside the rectangle, so a detail line directly
            // under the text passes too.
            EXPECT_GE(line->geometry().top(), text->geometry().bottom());
            // The detail is much longer than the text, so a box sized for the text alone would
            // fail here.
            EXPECT_TRUE(dialog.rect().contains(line->geometry())) << "the box is wide enough for the detail";
            dialog.findChild<QPushButton*>("button1")->click();
        });
    EXPECT_EQ(CMessageBox::Yes, CMessageBox::ShowMessageWithDetail(nullptr, "Orvella", CMessageBoxBase::Question, "Create it?", detail,
                                                                  CMessageBox::Yes, CMessageBox::No));
    ASSERT_EQ(2, Log().size());
    EXPECT_EQ(QStringLiteral("box \"Orvella\": Create it? | ") + detail, Log().at(0));
    // Without a detail the box is as it always was.
    CMessageBox::ShowMessageWithDetail(nullptr, "Orvella", CMessageBoxBase::Warning, "Stop.", QString(), CMessageBox::Ok);
    EXPECT_EQ(QStringLiteral("box \"Orvella\": Stop."), Log().at(2));
}

TEST_F(MessageBoxTest, ScriptedButtonClickGivesItsCode)
{
    // The button names count from 1, so button3 belongs to the third code, Cancel.
    CResponder::Get().PushAction([](QDialog& dialog) { dialog.findChild<QPushButton*>("button3")->click(); });
    EXPECT_EQ(CMessageBox::Cancel, CMessageBox::warning(nullptr, "Orvella", "Save?", CMessageBox::Yes,
                                                        CMessageBox::No, CMessageBox::Cancel));
}

// Two button codes and the answer a silenced box must give for them.
struct SilencedCase
{
    int button0;
    int button1;
    int expected;
};

TEST_F(MessageBoxTest, SilencedBoxAnswersWithItsFirstButtonWithoutShowing)
{
    // Yes, No, Cancel and Ok come back as they are when they are the first button. The rows that
    // start with Retry and YesAll expect Ok, although neither box has an Ok button, so a caller
    // that silences such a box has to handle Ok.
    SilencedCase const cases[] = {
        {CMessageBox::Yes, CMessageBox::No, CMessageBox::Yes},
        {CMessageBox::No, CMessageBox::Yes, CMessageBox::No},
        {CMessageBox::Cancel, 0, CMessageBox::Cancel},
        {CMessageBox::Ok, CMessageBox::Cancel, CMessageBox::Ok},
        {CMessageBox::Retry | CMessageBox::Default, CMessageBox::Abort, CMessageBox::Ok},
        {CMessageBox::YesAll, 0, CMessageBox::Ok},
    };
    Silence(kKey);
    for (SilencedCase const& c : cases)
    {
        CMessageBox box(nullptr, "Orvella", "Silenced", CMessageBox::Warning, c.button0, c.button1, 0, kKey,
                        CMessageBox::kDontShowDefaultMessage());
        EXPECT_EQ(c.expected, box.exec()) << c.button0;
        // The answer must come without the box ever becoming visible; the log check after the loop
        // confirms that none was shown.
        EXPECT_FALSE(box.isVisible());
    }
    EXPECT_TRUE(ShownLines().isEmpty()) << ShownLines().join('\n').toStdString();
}

TEST_F(MessageBoxTest, BoxWithoutPreferenceNeverShowsACheckBox)
{
    // Starts as true so that a run in which the action is never called fails the check below.
    bool sawCheckBox = true;
    CResponder::Get().PushAction([&](QDialog& dialog)
                                 { sawCheckBox = dialog.findChild<QCheckBox*>() != nullptr; });
    CMessageBox box(nullptr, "Orvella", "Plain", CMessageBox::Information, CMessageBox::Ok, 0, 0,
                    CMessageBox::kNoPreference, CMessageBox::kDontShowDefaultMessage());
    EXPECT_EQ(CMessageBox::Ok, box.exec());
    EXPECT_FALSE(sawCheckBox);
    // Without a preference key there is no choice to look up, and the box counts as one to show.
    EXPECT_TRUE(box.GetShowPreference());
}

TEST_F(MessageBoxTest, TickingTheBoxStoresDoNotShowAndSilencesTheNextBox)
{
    QString checkBoxText;
    CResponder::Get().PushAction(
        [&](QDialog& dialog)
        {
            auto* const checkBox = dialog.findChild<QCheckBox*>();
            ASSERT_NE(nullptr, checkBox);
            // The text is copied out here because the check box is examined only while the box
            // runs; the comparison follows after exec().
            checkBoxText = checkBox->text();
            EXPECT_FALSE(checkBox->isChecked());
            checkBox->setChecked(true);
            // The tick is stored along with an answer of No, so storing does not depend on
            // choosing the first button.
            dialog.findChild<QPushButton*>("button2")->click();
        });
    CMessageBox first(nullptr, "Orvella", "Datum shift chosen", CMessageBox::Warning, CMessageBox::Yes,
                      CMessageBox::No, 0, kKey, CMessageBox::kDontShowDefaultMessage());
    EXPECT_EQ(CMessageBox::No, first.exec());
    EXPECT_EQ(QStringLiteral("Don't show this message again"), checkBoxText);

    bool stored = false;
    // Requires the entry to exist before its value is looked at.
    ASSERT_TRUE(Stored(kKey, stored));
    EXPECT_TRUE(stored);
    bool elsewhere = false;
    // The same key must stay empty in the other group and under the other key kind, or ticking one
    // box would silence unrelated ones.
    EXPECT_FALSE(
        store.GetBoolean(Kind::eCommon, kKey, elsewhere, CShowPreferenceStore::kDontShowPreferenceGroup()));
    EXPECT_FALSE(
        store.GetBoolean(Kind::eHost, kKey, elsewhere, CShowPreferenceStore::kDefaultPreferenceGroup()));

    // The second box answers Yes although the user chose No in the first: a silenced box gives its
    // first button and does not remember the earlier answer.
    CMessageBox second(nullptr, "Orvella", "Datum shift chosen", CMessageBox::Warning, CMessageBox::Yes,
                       CMessageBox::No, 0, kKey, CMessageBox::kDontShowDefaultMessage());
    EXPECT_FALSE(second.GetShowPreference());
    EXPECT_EQ(CMessageBox::Yes, second.exec());
    // One shown line belongs to the first box, so the second added none.
    EXPECT_EQ(1, ShownLines().size());
}

TEST_F(MessageBoxTest, UntickedBoxStoresNothing)
{
    CMessageBox box(nullptr, "Orvella", "Tip", CMessageBox::Information, CMessageBox::Ok, 0, 0, kKey,
                    CMessageBox::kTipMessage());
    EXPECT_EQ(CMessageBox::Ok, box.exec());
    bool stored = false;
    // No entry may exist at all; a stored false would make this return true.
    EXPECT_FALSE(Stored(kKey, stored));
}

// A store whose reads always throw and whose writes do nothing, to test a preference that cannot
// be read.
class FailingStore : public CShowPreferenceStore
{
public:
    bool GetBoolean(EKeyKind, int, bool&, CString const&) const override
    {
        throw std::runtime_error("registry");
    }
    void SetBoolean(EKeyKind, int, bool, CString const&) override {}
    void Purge(CString const&) override {}
};

TEST_F(MessageBoxTest, UnreadableChoiceCountsAsShow)
{
    // The store is installed by its address, so it is declared before the box and outlives it.
    FailingStore failing;
    CShowPreferenceStore::Install(&failing);
    CMessageBox box(nullptr, "Orvella", "Shown anyway", CMessageBox::Warning, CMessageBox::Ok, 0, 0, kKey,
                    CMessageBox::kDontShowDefaultMessage());
    // The exception must not leave the getter. An unreadable choice leads to showing the message,
    // so that a failing store cannot hide a warning.
    EXPECT_TRUE(box.GetShowPreference());
    EXPECT_EQ(CMessageBox::Ok, box.exec());
    EXPECT_EQ(1, ShownLines().size());
}

TEST_F(MessageBoxTest, BoxWithParentIsCentredOnTheScreen)
{
    // The parent is there to show that the box is centred on the screen and not on its parent.
    QWidget parent;
    QPoint position;
    QSize size;
    CResponder::Get().PushAction(
        [&](QDialog& dialog)
        {
            // The geometry is read during the run because the static call below gives back only
            // the button code, not the box.
            position = dialog.pos();
            size = dialog.size();
        });
    CMessageBox::information(&parent, "Orvella", "Centred", CMessageBox::Ok);
    QRect const area = QGuiApplication::primaryScreen()->availableGeometry();
    // The halves are taken separately, and integer division makes that matter: an area 1000 wide
    // and a box 301 wide give 500 - 150 = 350, whereas (1000 - 301) / 2 gives 349. Change this
    // formula only together with the one that places the box.
    EXPECT_EQ(area.width() / 2 + area.left() - size.width() / 2, position.x());
    EXPECT_EQ(area.height() / 2 + area.top() - size.height() / 2, position.y());
}

TEST_F(MessageBoxTest, StaticBoxesUseTheirIconsAndCustomisedFlags)
{
    std::vector<int> icons;
    for (int i = 0; i < 4; ++i)
    {
        // Four actions are queued up front, and each of the four calls below takes the next one,
        // so the icons arrive in the order of the calls.
        CResponder::Get().PushAction(
            [&](QDialog& dialog)
            {
                icons.push_back(static_cast<CMessageBoxBase&>(dialog).icon());
                // The cast goes to the derived class, because the static functions must build a
                // full CMessageBox with its own flags.
                EXPECT_EQ(CMessageBox::kBoxWindowFlags, static_cast<CMessageBox&>(dialog).GetFlags());
                EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::CustomizeWindowHint));
                EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowSystemMenuHint));
            });
    }
    CMessageBox::warning(nullptr, "Orvella", "w", CMessageBox::Ok);
    CMessageBox::question(nullptr, "Orvella", "q", CMessageBox::Ok);
    CMessageBox::information(nullptr, "Orvella", "i", CMessageBox::Ok);
    CMessageBox::critical(nullptr, "Orvella", "c", CMessageBox::Ok);
    // The extra parentheses keep the commas of the initializer list from splitting the macro
    // arguments.
    EXPECT_EQ((std::vector<int>{CMessageBoxBase::Warning, CMessageBoxBase::Question,
                                CMessageBoxBase::Information, CMessageBoxBase::Critical}),
              icons);
}

// ---- Error display --------------------------------------------------------------------------

TEST_F(MessageBoxTest, ErrorMsgAddsTheRestartAdviceOnlyForCriticalErrors)
{
    // The caption passed in does not reach the box; the expected lines all carry the application's
    // title.
    Common::CException::ErrorMsg("Disk full.", "Ignored caption", Common::CException::eCritical);
    Common::CException::ErrorMsg("Bad value.", "Ignored caption", Common::CException::eNormal);
    Common::CException const error("Palette failed.", Common::CException::eCritical, CEXCEPTION_LOCATION);
    // This error is critical too, but ReportError shows the bare message: the advice is added by
    // ErrorMsg, not by the severity alone.
    error.ReportError("Error");
    EXPECT_EQ((QStringList{"box \"Orvella\": Disk full.\nWe recommend restarting the application.",
                           "box \"Orvella\": Bad value.", "box \"Orvella\": Palette failed."}),
              ShownLines());
}

TEST_F(MessageBoxTest, ErrorMsgStaysInFrontOfAModalDialog)
{
    QDialog dialog;
    QWidget* boxParent = &dialog;
    CResponder::Get().PushAction(
        [&](QDialog& running)
        {
            ASSERT_EQ(&running, QApplication::activeModalWidget());
            // Queued from inside a running action, this one is taken by the next dialog, the error
            // box. It has to be queued before ErrorMsg, which returns only when that box has
            // closed.
            CResponder::Get().PushAction([&](QDialog& box) { boxParent = box.parentWidget(); });
            Common::CException::ErrorMsg("In front.", "x", Common::CException::eNormal);
            running.accept();
        });
    // Runs the outer dialog, whose action opens the error box while this dialog is the active
    // modal widget.
    CResponder::Get().Exec(dialog);
    EXPECT_EQ(&dialog, boxParent);
}

TEST_F(MessageBoxTest, ErrorFunnelShowsEachKindOfExceptionInItsTier)
{
    using Common::CException;
    // Run returns false when the function threw and true when it finished; the exception itself
    // does not get through to the caller.
    EXPECT_FALSE(Common::GUI::CErrorFunnel::Run(
        [] { throw CException("Own error.", CException::eNormal, CEXCEPTION_LOCATION); }));
    EXPECT_FALSE(Common::GUI::CErrorFunnel::Run([] { throw std::runtime_error("standard error"); }));
    // An int is neither the program's own exception nor a standard one, so it ends in the "Unknown
    // Error" text.
    EXPECT_FALSE(Common::GUI::CErrorFunnel::Run([] { throw 42; }));
    EXPECT_TRUE(Common::GUI::CErrorFunnel::Run([] {}));
    // The normal error of the program's own type shows its text alone. The standard exception and
    // the unknown one are treated as critical and get the restart advice.
    EXPECT_EQ(
        (QStringList{"box \"Orvella\": Own error.",
                     "box \"Orvella\": standard error\nWe recommend restarting the application.",
                     "box \"Orvella\": Orvella: Unknown Error\nWe recommend restarting the application."}),
        ShownLines());
}

// ---- Responder ------------------------------------------------------------------------------

TEST_F(MessageBoxTest, FileDialogsTakeScriptedNamesAndOtherwiseCancel)
{
    QStringList sunk;
    // The sink receives each line as it is logged, so at the end it must equal the log in content
    // and order.
    CResponder::Get().SetSink([&](QString const& line) { sunk.append(line); });
    // One name is queued for three dialogs. The first takes it, and the other two find nothing
    // queued and return an empty string, as a cancel does.
    CResponder::Get().PushFileName("/tmp/map.tif");
    EXPECT_EQ(QStringLiteral("/tmp/map.tif"),
              CResponder::Get().GetOpenFileName(nullptr, "Open reference", "/tmp", "TIFF (*.tif)"));
    EXPECT_TRUE(CResponder::Get().GetSaveFileName(nullptr, "Save as", "/tmp", "TIFF (*.tif)").isEmpty());
    EXPECT_TRUE(CResponder::Get().GetExistingDirectory(nullptr, "Folder", "/tmp").isEmpty());
    // Three dialogs write two lines each, one for the question and one for the answer.
    EXPECT_EQ(6, Log().size());
    EXPECT_EQ(Log(), sunk);
    EXPECT_EQ(QStringLiteral("open file \"Open reference\": /tmp | TIFF (*.tif)"), Log().at(0));
    EXPECT_EQ(QStringLiteral("open file \"Open reference\" -> \"/tmp/map.tif\""), Log().at(1));
}

TEST_F(MessageBoxTest, FileDialogsWithASelectedFilterInAndOut)
{
    QString const filters = QStringLiteral("World files (*.tfw);;MapInfo files (*.tab);;All Files (*.*)");
    // Scripted: a filter the user picked comes back; without one the start filter stands.
    CResponder::Get().PushFileName("/maps/area.tab", "MapInfo files (*.tab)");
    CResponder::Get().PushFileName("/maps/area.tfw");
    // An empty name is a cancel, so the filter queued with it must not reach the caller.
    CResponder::Get().PushFileName("", "MapInfo files (*.tab)");
    // Works in both directions: the filter to start with goes in, and the one chosen comes out.
    QString selected = QStringLiteral("World files (*.tfw)");
    EXPECT_EQ(QStringLiteral("/maps/area.tab"),
              CResponder::Get().GetOpenFileName(nullptr, "Open", "/maps", filters, selected, "OpenDialog"));
    EXPECT_EQ(QStringLiteral("MapInfo files (*.tab)"), selected);
    // The call above changed the variable, so it is set back before the next case.
    selected = QStringLiteral("World files (*.tfw)");
    EXPECT_EQ(
        QStringLiteral("/maps/area.tfw"),
        CResponder::Get().GetSaveFileName(nullptr, "Save", "/maps/area", filters, selected, "SaveDialog"));
    EXPECT_EQ(QStringLiteral("World files (*.tfw)"), selected);
    EXPECT_TRUE(CResponder::Get()
                    .GetOpenFileName(nullptr, "Open", "/maps", filters, selected, "OpenDialog")
                    .isEmpty());
    EXPECT_EQ(QStringLiteral("World files (*.tfw)"), selected) << "a cancel keeps the filter";
    EXPECT_EQ(QStringLiteral("open file \"Open\": /maps | %1 | selected: World files (*.tfw)").arg(filters),
              Log().at(0));

    // Interactive: a dialog instance that carries the object name and starts on the filter.
    CResponder::Get().SetMode(CResponder::EMode::eInteractive);
    QString seenName;
    QString seenFilter;
    // Arranges the answer to the next interactive dialog. The file dialog call blocks, so this
    // must be called before it; the zero timer fires once the dialog's event loop runs.
    auto const answer = [&](bool accept)
    {
        // The flag is captured by value because the timer fires after this lambda has returned and
        // its parameter is gone. The other captures are locals of the test, which are still alive
        // then.
        QTimer::singleShot(0,
                           [&, accept]
                           {
                               // The dialog is created inside the responder, so it is found by
                               // searching the visible top-level windows.
                               for (QWidget* widget : QApplication::topLevelWidgets())
                                   if (auto* dialog = qobject_cast<QFileDialog*>(widget);
                                       dialog && dialog->isVisible())
                                   {
                                       // The name and the filter are read before anything is
                                       // changed, so they show how the responder set the dialog
                                       // up.
                                       seenName = dialog->objectName();
                                       seenFilter = dialog->selectedNameFilter();
                                       if (!accept)
                                       {
                                           dialog->reject();
                                           return;
                                       }
                                       dialog->selectNameFilter(QStringLiteral("All Files (*.*)"));
                                       dialog->selectFile(QStringLiteral("/tmp/orvella-never-written.tab"));
                                       // accept() is protected in QFileDialog, so it is called by
                                       // name through the meta-object.
                                       QMetaObject::invokeMethod(dialog, "accept");
                                   }
                           });
    };
    answer(false);
    selected = QStringLiteral("MapInfo files (*.tab)");
    EXPECT_TRUE(CResponder::Get()
                    .GetOpenFileName(nullptr, "Open", "/tmp", filters, selected, "OpenDialog")
                    .isEmpty());
    EXPECT_EQ(QStringLiteral("OpenDialog"), seenName);
    EXPECT_EQ(QStringLiteral("MapInfo files (*.tab)"), seenFilter);
    // A cancel leaves the caller's filter alone in interactive mode as well.
    EXPECT_EQ(QStringLiteral("MapInfo files (*.tab)"), selected);

    answer(true);
    EXPECT_EQ(
        QStringLiteral("/tmp/orvella-never-written.tab"),
        CResponder::Get().GetSaveFileName(nullptr, "Save", "/tmp/area", filters, selected, "SaveDialog"));
    EXPECT_EQ(QStringLiteral("SaveDialog"), seenName);
    // The filter picked in the dialog replaces the "MapInfo files" one that went in.
    EXPECT_EQ(QStringLiteral("All Files (*.*)"), selected);
    // The responder is shared through Get(), and in interactive mode a later dialog would wait for
    // a real user.
    CResponder::Get().SetMode(CResponder::EMode::eScripted);
}

TEST_F(MessageBoxTest, ActionThatLeavesTheDialogOpenOrThrowsStillEndsTheRun)
{
    QDialog dialog;
    // The default result differs between the two halves, so each check shows that the answer came
    // from this setting and not from a fixed value.
    CResponder::Get().SetDefaultDialogResult(QDialog::Accepted);
    // The action does nothing, so the dialog is still open when it returns and the run must close
    // it.
    CResponder::Get().PushAction([](QDialog&) {});
    EXPECT_EQ(QDialog::Accepted, CResponder::Get().Exec(dialog));
    CResponder::Get().SetDefaultDialogResult(QDialog::Rejected);
    // The exception is caught inside the run, which logs it and closes the dialog with the default
    // result.
    CResponder::Get().PushAction([](QDialog&) { throw std::runtime_error("script fault"); });
    EXPECT_EQ(QDialog::Rejected, CResponder::Get().Exec(dialog));
    EXPECT_TRUE(Log().contains(QStringLiteral("scripted answer failed; closing with the default answer")));
}

} // namespace

// Code that asks the same question until it gets another answer would loop forever on a scripted
// default. The responder therefore counts unanswered runs of the same box and takes the escape
// choice from the third one on.
TEST_F(MessageBoxTest, TheSameBoxUnansweredAThirdTimeGetsItsEscapeChoice)
{
    // Default and Escape sit on different buttons, so the result tells which rule gave the answer.
    auto const ask = [] {
        return CMessageBox::warning(nullptr, "Orvella", "Choose again?", CMessageBox::Yes | CMessageBox::Default,
                                    CMessageBox::No | CMessageBox::Escape);
    };
    EXPECT_EQ(CMessageBox::Yes, ask());
    // A different box in between does not restart the count: the next two calls are still the
    // second and the third.
    EXPECT_EQ(CMessageBox::Yes, CMessageBox::information(nullptr, "Orvella", "Another box", CMessageBox::Yes));
    EXPECT_EQ(CMessageBox::Yes, ask());
    EXPECT_EQ(CMessageBox::No, ask()) << "a third time: the escape button";
    EXPECT_EQ(1, Log().filter(QStringLiteral("came back a third time without an answer: its escape choice is taken")).size());
    // The fourth run also gets the escape choice; reaching the limit does not restart the count.
    EXPECT_EQ(CMessageBox::No, ask());

    // A scripted answer starts the count again.
    CResponder::Get().PushResult(CMessageBox::Yes);
    // This run takes the queued Yes and clears the count. The next two are unanswered runs one and
    // two and give the default, and the last is the third and gives No.
    EXPECT_EQ(CMessageBox::Yes, ask());
    EXPECT_EQ(CMessageBox::Yes, ask());
    EXPECT_EQ(CMessageBox::Yes, ask());
    EXPECT_EQ(CMessageBox::No, ask());

    // A dialog's escape is a rejection, whatever the default result.
    QDialog dialog;
    dialog.setWindowTitle("Choose");
    // With Accepted as the default, the Rejected of the third run can only come from the escape
    // rule.
    CResponder::Get().SetDefaultDialogResult(QDialog::Accepted);
    EXPECT_EQ(QDialog::Accepted, CResponder::Get().Exec(dialog));
    EXPECT_EQ(QDialog::Accepted, CResponder::Get().Exec(dialog));
    EXPECT_EQ(QDialog::Rejected, CResponder::Get().Exec(dialog));
    // The setting lives in the shared responder, so it is set back after use.
    CResponder::Get().SetDefaultDialogResult(QDialog::Rejected);
}

// In interactive mode somebody answers each run, so repeating a dialog is no sign of a loop and
// the escape rule must not apply.
TEST_F(MessageBoxTest, InteractiveRunsKeepNoCount)
{
    CResponder::Get().SetMode(CResponder::EMode::eInteractive);
    QDialog dialog;
    for (int i = 0; i < 3; ++i)
    {
        // Plays the user: the timer fires in the event loop of Exec and closes the dialog. With
        // the dialog as context object, the call is dropped if the dialog is destroyed first.
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.done(QDialog::Accepted); });
        // The third pass is the one that matters, because an unanswered scripted run would be
        // rejected there.
        EXPECT_EQ(QDialog::Accepted, CResponder::Get().Exec(dialog));
    }
    EXPECT_TRUE(Log().filter(QStringLiteral("came back a third time")).isEmpty());
    CResponder::Get().SetMode(CResponder::EMode::eScripted);
}
