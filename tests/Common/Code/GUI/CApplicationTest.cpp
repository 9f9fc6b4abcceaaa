/*
 * Checks who creates and who kills the Qt application object, then how event processing, the copy
 * shortcut and exceptions from handlers behave while it exists. The first fixture registers
 * counting callbacks and lets the tests open and close CApplicationWrapper scopes themselves; the
 * second holds one wrapper from SetUp to TearDown. Dialogs are modal, so what should happen inside
 * one is queued with CResponder::PushAction before it is run. Qt allows one application object at
 * a time, hence the checks that none is left over.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Common/Code/GUI/CApplication.h"
#include "Common/Code/GUI/CApplicationWrapper.h"
#include "Common/Code/GUI/CErrorFunnel.h"
#include "Common/Code/GUI/CMessageBox.h"
#include "Common/Code/GUI/CParentWindow.h"
#include "Common/Code/GUI/CSafeMessageBox.h"
#include "Common/Code/General/CException.h"
#include "GuiTestSupport.h"

// These tests create and kill the application themselves; none exists between them.
namespace
{
using Common::GUI::CApplication;
using Common::GUI::CApplicationWrapper;
using Common::GUI::CMessageBox;
using Common::GUI::CResponder;
using Common::GUI::CSafeMessageBox;

// Kept at namespace scope because the callbacks are plain functions and cannot carry state of
// their own.
int g_created = 0;
int g_killed = 0;

// The caller gets an object that nobody here stores; CountingKill finds it again through Qt's
// instance pointer.
CApplication* CountingCreate()
{
    ++g_created;
    return new CApplication();
}

void CountingKill(bool)
{
    ++g_killed;
    delete QCoreApplication::instance();
}

// Starts and ends each test without an application, and counts creations and kills through the
// registered callbacks.
class ApplicationLifeTest : public GuiTest::GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        ASSERT_FALSE(CApplication::Exists());
        g_created = g_killed = 0;
        // The registration outlives the test, so both fixtures register what they need in their
        // own SetUp.
        CApplication::RegisterCallbacks(&CountingCreate, &CountingKill);
    }
    void TearDown() override
    {
        GuiFixture::TearDown();
        EXPECT_FALSE(CApplication::Exists());
        // Runs only after the check above has failed, and keeps a leftover application from
        // spoiling the next test.
        if (CApplication::Exists())
            delete QCoreApplication::instance();
    }
};

TEST_F(ApplicationLifeTest, ThreeCreateKillCyclesInOneProcess)
{
    // The counters add up over the cycles. Repeating the cycle shows that nothing from a killed
    // application stops the next one from being created or showing a box.
    for (int cycle = 1; cycle <= 3; ++cycle)
    {
        {
            CApplicationWrapper const scope;
            ASSERT_TRUE(CApplication::Exists());
            ASSERT_NE(nullptr, CApplication::Get());
            EXPECT_EQ(CMessageBox::Ok,
                      CMessageBox::information(nullptr, "Orvella", "Cycle", CMessageBox::Ok));
        }
        EXPECT_FALSE(CApplication::Exists());
        EXPECT_EQ(cycle, g_created);
        EXPECT_EQ(cycle, g_killed);
    }
}

TEST_F(ApplicationLifeTest, NestedWrappersLeaveTheApplicationToTheOutermost)
{
    {
        CApplicationWrapper const outer;
        EXPECT_TRUE(outer.CreatedApplication());
        {
            // Finds an application already running, so it neither creates one nor kills it at the
            // end of its block.
            CApplicationWrapper const inner;
            EXPECT_FALSE(inner.CreatedApplication());
        }
        EXPECT_TRUE(CApplication::Exists());
        EXPECT_EQ(0, g_killed);
    }
    EXPECT_FALSE(CApplication::Exists());
    EXPECT_EQ(1, g_created);
    EXPECT_EQ(1, g_killed);
}

TEST_F(ApplicationLifeTest, WrapperDoesNotKillAnApplicationSomeoneElseKilled)
{
    {
        CApplicationWrapper const scope;
        // Goes through the registered kill callback. The wrapper must notice that the application
        // is gone, or the count would reach 2 at the end of the block.
        CApplication::KillInstance(false);
        EXPECT_FALSE(CApplication::Exists());
    }
    EXPECT_EQ(1, g_killed);
}

TEST_F(ApplicationLifeTest, DefaultCallbacksCreateAndDeleteOurApplication)
{
    // Null replaces the counting pair with the built-in behaviour, which is why the counter stays
    // at 0.
    CApplication::RegisterCallbacks(nullptr, nullptr);
    {
        CApplicationWrapper const scope;
        EXPECT_NE(nullptr, CApplication::Get());
    }
    EXPECT_FALSE(CApplication::Exists());
    EXPECT_EQ(0, g_created);
}

TEST_F(ApplicationLifeTest, SafeBoxesCreateAndKillOnlyTheirOwnApplication)
{
    // With no application running, the static call makes one for the length of the box and kills
    // it before returning.
    EXPECT_EQ(CMessageBox::Ok, CSafeMessageBox::warning("Orvella", "No application yet", CMessageBox::Ok));
    EXPECT_FALSE(CApplication::Exists());
    EXPECT_EQ(1, g_created);
    EXPECT_EQ(1, g_killed);

    {
        // A box object keeps its application for its own lifetime, so the second kill comes at the
        // end of this block and not after exec().
        CSafeMessageBox box("Orvella", "Owns it", CMessageBoxBase::Warning, CMessageBox::Ok, 0, 0);
        EXPECT_TRUE(box.OwnsApplication());
        EXPECT_EQ(nullptr, box.parentWidget());
        EXPECT_EQ(CMessageBox::Ok, box.exec());
    }
    EXPECT_FALSE(CApplication::Exists());
    EXPECT_EQ(2, g_killed);

    {
        // Now the wrapper owns the third application; the two boxes below borrow it and must leave
        // it running.
        CApplicationWrapper const scope;
        EXPECT_EQ(CMessageBox::Ok,
                  CSafeMessageBox::question("Orvella", "Existing application", CMessageBox::Ok));
        CSafeMessageBox box("Orvella", "Borrows it", CMessageBoxBase::Warning, CMessageBox::Ok, 0, 0);
        EXPECT_FALSE(box.OwnsApplication());
        EXPECT_TRUE(CApplication::Exists());
    }
    EXPECT_EQ(3, g_created);
    EXPECT_EQ(3, g_killed);
    // Three boxes were run: the warning, "Owns it" and the question. "Borrows it" was constructed
    // but not executed, so it leaves no line.
    EXPECT_EQ(3, ShownLines().size());
}

TEST_F(ApplicationLifeTest, ErrorMsgWithoutApplicationShowsInASafeBox)
{
    // The message needs an application to be shown, so one is made for the box and is gone again
    // afterwards.
    Common::CException::ErrorMsg("Outside any dialog.", "Orvella", Common::CException::eNormal);
    EXPECT_FALSE(CApplication::Exists());
    EXPECT_EQ(QStringList{"box \"Orvella\": Outside any dialog."}, ShownLines());
}

TEST_F(ApplicationLifeTest, ParentWindowStandsForTheHostWindow)
{
    CApplicationWrapper const scope;
    Common::GUI::CParentWindow* const window = CApplication::Get()->GetParentWindow();
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(nullptr, &*window);
    // There is no Qt geometry behind this object, so code that positions a window by it must cope
    // with a null rectangle.
    EXPECT_TRUE(window->rect().isNull());
    EXPECT_EQ(QStringLiteral("HostApplicationWindowNameOrvella"),
              Common::GUI::CParentWindow::GetWindowName());
}

// ---- With an application ----------------------------------------------------------------------

class ApplicationTest : public GuiTest::GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // Clears the counting callbacks that a test of the other fixture may have left registered.
        CApplication::RegisterCallbacks(nullptr, nullptr);
        m_scope = std::make_unique<CApplicationWrapper>();
    }
    void TearDown() override
    {
        // Ends the application before the base fixture is torn down, the reverse of the order in
        // SetUp.
        m_scope.reset();
        GuiFixture::TearDown();
    }

private:
    std::unique_ptr<CApplicationWrapper> m_scope;
};

// Counts the events it receives, and may run something inside the first one.
class Receiver : public QObject
{
public:
    // Handles just the user events that the tests post. The count rises before onFirst runs, so
    // code inside it already sees 1, and later events do not run it again.
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        ++received;
        if (received == 1 && onFirst)
            onFirst();
        return true;
    }
    int received = 0;
    std::function<void()> onFirst;
};

TEST_F(ApplicationTest, ProcessEventsDoesNothingInsideItselfOrWhenSwitchedOff)
{
    CApplication* const application = CApplication::Get();
    Receiver receiver;
    int receivedInside = -1;
    // Runs during delivery of the first event. The nested ProcessEvents must return without
    // delivering the second, so the count read here is still 1; the initial -1 would show that
    // this never ran.
    receiver.onFirst = [&]
    {
        QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
        application->ProcessEvents(false);
        receivedInside = receiver.received;
    };
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    application->ProcessEvents(false);
    EXPECT_EQ(1, receivedInside);
    // The event posted from inside was not lost: it waited in the queue and brings the count to 2.
    application->ProcessEvents(false);
    EXPECT_EQ(2, receiver.received);

    // While switched off, calls deliver nothing whichever argument they get. The event stays
    // queued and arrives after switching on again, giving 3.
    application->EnableProcessEvents(false);
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    application->ProcessEvents(true);
    EXPECT_EQ(2, receiver.received);
    application->EnableProcessEvents(true);
    application->ProcessEvents(false);
    EXPECT_EQ(3, receiver.received);
}

// Counts the key presses that reach a widget.
class KeyCounter : public QObject
{
public:
    // Returning false lets the key continue to the box, so counting does not alter what is tested.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            ++presses;
        return false;
    }
    int presses = 0;
};

// One key combination, and whether it should replace the clipboard text.
struct CopyCase
{
    char const* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    bool copies;
};

TEST_F(ApplicationTest, ControlCCopiesTheActiveBoxTextsOnlyWithControlAlone)
{
    CopyCase const cases[] = {
        {"Control+C", Qt::Key_C, Qt::ControlModifier, true},
        {"Control+Shift+C", Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, false},
        {"Control+Alt+C", Qt::Key_C, Qt::ControlModifier | Qt::AltModifier, false},
        {"C alone", Qt::Key_C, Qt::NoModifier, false},
        {"Control+V", Qt::Key_V, Qt::ControlModifier, false},
    };
    for (CopyCase const& c : cases)
    {
        // A known marker tells "nothing copied" apart from text left by the previous combination.
        QApplication::clipboard()->setText(QStringLiteral("untouched"));
        KeyCounter counter;
        // The lambda captures by reference, which works because the action runs inside the modal
        // call below, while the counter and the case still exist.
        CResponder::Get().PushAction(
            [&](QDialog& box)
            {
                // The shortcut applies to the active window, and a box run by a test is not sure
                // to be active by itself.
                QApplication::setActiveWindow(&box);
                ASSERT_EQ(&box, QApplication::activeWindow());
                box.installEventFilter(&counter);
                QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
                QApplication::sendEvent(&box, &press);
            });
        CMessageBox::warning(nullptr, "Orvella", "The file could not be read.", CMessageBox::Ok);
        // The copied text is the message with a line break on either side; the title is not part
        // of it.
        EXPECT_EQ(c.copies ? QStringLiteral("\nThe file could not be read.\n") : QStringLiteral("untouched"),
                  QApplication::clipboard()->text())
            << c.name;
        // Holds for the copying combination too: the shortcut does not keep the key from the box.
        EXPECT_EQ(1, counter.presses) << c.name;
    }
}

TEST_F(ApplicationTest, ControlCInAnotherWindowCopiesNothing)
{
    QApplication::clipboard()->setText(QStringLiteral("untouched"));
    QDialog dialog;
    // The dialog owns the label. Its text gives a careless copy something to find, so the marker
    // survives only if the kind of window is checked.
    new QLabel(QStringLiteral("Not a message box"), &dialog);
    CResponder::Get().PushAction(
        [](QDialog& running)
        {
            QApplication::setActiveWindow(&running);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
            QApplication::sendEvent(&running, &press);
        });
    CResponder::Get().Exec(dialog);
    EXPECT_EQ(QStringLiteral("untouched"), QApplication::clipboard()->text());
}

// A handler queued from a button reaches the application's event delivery; one connected
// directly is guarded where it is connected. Either way one box shows and the dialog stays open.
TEST_F(ApplicationTest, ExceptionFromAButtonHandlerShowsOneBoxAndTheDialogStaysOpen)
{
    for (bool const queued : {true, false})
    {
        // Clears the lines of the queued pass, because the list is compared as a whole at the end
        // of each pass.
        CResponder::Get().Reset();
        QDialog dialog;
        dialog.setWindowTitle(QStringLiteral("Control points"));
        auto* const layout = new QVBoxLayout(&dialog);
        auto* const apply = new QPushButton(QStringLiteral("Apply"), &dialog);
        layout->addWidget(apply);
        int clicks = 0;
        auto handler = [&clicks]
        {
            ++clicks;
            throw Common::CException("The points do not fit.", Common::CException::eNormal,
                                     CEXCEPTION_LOCATION);
        };
        // A queued handler runs later from the event loop, so its exception does not pass through
        // click(). A direct one runs inside click(), where Guarded catches it first.
        if (queued)
            QObject::connect(apply, &QPushButton::clicked, &dialog, handler, Qt::QueuedConnection);
        else
            QObject::connect(apply, &QPushButton::clicked, &dialog,
                             Common::GUI::CErrorFunnel::Guarded(handler));
        bool openAfterError = false;
        CResponder::Get().PushAction(
            [&](QDialog& running)
            {
                apply->click();
                // Needed for the queued pass, whose handler has not run yet; in the direct pass
                // the box has already been shown.
                QCoreApplication::processEvents();
                // Read before accept(), which closes the dialog and would hide whether the error
                // had closed it.
                openAfterError = running.isVisible();
                running.accept();
            });
        EXPECT_EQ(QDialog::Accepted, CResponder::Get().Exec(dialog));
        EXPECT_EQ(1, clicks);
        EXPECT_TRUE(openAfterError);
        // The order matters: the dialog is recorded when it opens, and the error box follows from
        // inside it.
        EXPECT_EQ((QStringList{"dialog \"Control points\": ", "box \"Orvella\": The points do not fit."}),
                  ShownLines())
            << (queued ? "queued" : "direct");
    }
}

} // namespace
