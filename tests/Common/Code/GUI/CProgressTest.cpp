/*
 * Tests progress reporting against a clock that the tests move by hand. Progress objects add tasks
 * to shared state: the first Start creates one common dialog, later objects report into it, and
 * the object that created it also closes it. Update and Increment change the current task, and a
 * change that comes three seconds or more after the start makes the dialog visible. The later
 * tests drive the same tasks through the platform reporter, then check the lines a script run logs
 * and the Cancel clicks it can queue. A test must leave neither a dialog nor a task behind.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

#include <memory>

#include "Common/Code/GUI/CBMGProgressReporter.h"
#include "Common/Code/GUI/CMillisecondClock.h"
#include "Common/Code/GUI/CQtProgress.h"
#include "Common/Code/GUI/CQtProgressDialog.h"
#include "Common/Code/GUI/CResponder.h"
#include "GuiTestSupport.h"

namespace
{
using Common::Geo::CBMGProgressReporter;
using Common::GUI::CMillisecondClock;
using Common::GUI::CProgress;
using Common::GUI::CQtProgress;
using Common::GUI::CQtProgressDialog;
using Common::GUI::CResponder;
using Common::GUI::eAutomaticTask;
using Common::GUI::eMainTask;
using Common::GUI::eSecondaryTask;

class ProgressTest : public GuiTest::GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // The lambda reads the fixture's own field, so time stands still until a test changes it.
        CMillisecondClock::SetSource([this] { return now; });
    }
    void TearDown() override
    {
        // The dialog and the current task are static state, so one left over would reach into the
        // next test. The test body's locals are already destroyed at this point.
        EXPECT_EQ(nullptr, CQtProgress::GetDialog());
        EXPECT_EQ(nullptr, CProgress::GetCurrentTask());
        // The installed source points into this fixture and must be replaced before the fixture is
        // destroyed.
        CMillisecondClock::UseSystemClock();
        GuiFixture::TearDown();
    }

    static CQtProgressDialog* Dialog() { return CQtProgress::GetDialog(); }
    // The dialog exists from Start on but becomes visible later, so the two are tested apart.
    static bool Shown() { return Dialog() && Dialog()->isVisible(); }
    static QProgressBar* Bar(char const* name) { return Dialog()->findChild<QProgressBar*>(name); }
    static QProgressBar* MainBar() { return Bar("m_mainProgress"); }
    static QProgressBar* SecondaryBar() { return Bar("m_secondaryProgress"); }
    static QLabel* Label(char const* name) { return Dialog()->findChild<QLabel*>(name); }

    qint64 now = 1000000;
    GuiTest::HostMenuBar bar;
};

TEST_F(ProgressTest, WorkEndingWithinThreeSecondsShowsNothing)
{
    {
        CQtProgress progress(nullptr, true);
        progress.Start("Tiling", 100, eMainTask);
        ASSERT_NE(nullptr, Dialog());
        for (int step = 1; step <= 10; ++step)
        {
            // Ten steps of 299 ms end at 2990 ms, just short of the 3000 ms delay.
            now += 299;
            progress.Update(step * 10);
            EXPECT_FALSE(Shown()) << step;
        }
        progress.End();
    }
    EXPECT_EQ(nullptr, Dialog());
}

TEST_F(ProgressTest, FirstChangeAfterTheDelayShowsTheDialog)
{
    CQtProgress progress(nullptr, true);
    progress.Start("Reprojecting", 100, eMainTask);
    now += 2999;
    progress.Update(1);
    EXPECT_FALSE(Shown());
    // Now exactly 3000 ms have passed, but time alone does nothing: the dialog appears when a
    // change comes in.
    now += 1;
    EXPECT_FALSE(Shown()) << "nothing shows it without a change";
    progress.Update(2);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(QStringLiteral("Reprojecting"), Label("m_mainLabel")->text());
    EXPECT_EQ(QStringLiteral("Progress"), Dialog()->windowTitle());
    // 68 is the height with the main row alone; a visible secondary row raises it to 108.
    EXPECT_EQ(QSize(500, 68), Dialog()->size());
    progress.End();
}

TEST_F(ProgressTest, MenusStayModalWhileTheDialogExists)
{
    {
        CQtProgress progress(nullptr, true);
        progress.Start("Mosaicking", 10, eMainTask);
        // The clock has not moved, so the dialog is not on screen yet; its existence alone blocks
        // the menus.
        EXPECT_FALSE(GuiTest::HostMenuBar::CommandEnabled(GuiTest::kQuitCommand));
        EXPECT_FALSE(GuiTest::HostMenuBar::CommandEnabled(GuiTest::kPrefsCommand));
        // Position 2 of the bar is File, after the application menu.
        EXPECT_FALSE(bar.MenuEnabled(2));
    }
    EXPECT_TRUE(GuiTest::HostMenuBar::CommandEnabled(GuiTest::kQuitCommand));
    EXPECT_TRUE(GuiTest::HostMenuBar::CommandEnabled(GuiTest::kPrefsCommand));
    EXPECT_TRUE(bar.MenuEnabled(2));
}

struct UpdateCase
{
    long startMaximum;
    long value;
    // -1 leaves the task's maximum as it is.
    long maximum;
    long expectedValue;
    long expectedMaximum;
};

// A new maximum applies before the value is cut to it: 300 with a maximum of 250 gives 250 of 250,
// while 50 with 200 stays 50. A negative starting maximum counts as 0, which pulls the value 3
// down to 0. The value has no lower bound at zero, so -5 is kept.
TEST_F(ProgressTest, UpdatesClampToTheMaximum)
{
    UpdateCase const cases[] = {
        {100, 150, -1, 100, 100}, {100, 50, 200, 50, 200}, {100, 40, -1, 40, 100},
        {100, -5, -1, -5, 100},   {-7, 3, -1, 0, 0},       {100, 300, 250, 250, 250},
    };
    for (UpdateCase const& c : cases)
    {
        // A fresh object per case ends its task at the end of the loop body, so the next case
        // starts with no task running.
        CQtProgress progress(nullptr, true);
        progress.Start("Task", c.startMaximum, eMainTask);
        progress.Update(c.value, c.maximum);
        EXPECT_EQ(c.expectedValue, progress.GetCurrentProgress()) << c.value << " of " << c.maximum;
        EXPECT_EQ(c.expectedMaximum, progress.GetCurrentMaximum()) << c.value << " of " << c.maximum;
    }
}

TEST_F(ProgressTest, IncrementAddsToTheCurrentValue)
{
    CQtProgress progress(nullptr, true);
    progress.Start("Task", 10, eMainTask);
    progress.Increment(4);
    // The default step is 1, giving 4 + 1 = 5. The next step of 20 would give 25 and is cut to the
    // maximum of 10.
    progress.Increment();
    EXPECT_EQ(5, progress.GetCurrentProgress());
    progress.Increment(20);
    EXPECT_EQ(10, progress.GetCurrentProgress());
    now += 3000;
    // A step of 0 leaves the value alone; after the delay the bar must agree with the task's 10 of
    // 10.
    progress.Increment(0);
    EXPECT_EQ(10, MainBar()->value());
    EXPECT_EQ(10, MainBar()->maximum());
}

// No Start has run, so these calls must return without creating a dialog, and the getters fall
// back to 0.
TEST_F(ProgressTest, CallsWithoutATaskOrDialogAreHarmless)
{
    CQtProgress progress(nullptr, true);
    progress.Update(5, 10);
    progress.Increment(3);
    progress.SetLabel("Nothing runs");
    progress.End();
    EXPECT_FALSE(progress.IsCanceled());
    EXPECT_EQ(0, progress.GetCurrentProgress());
    EXPECT_EQ(0, progress.GetCurrentMaximum());
    EXPECT_EQ(nullptr, Dialog());
}

// An automatic task gets its type at Start: main when no task is running, secondary when another
// object's main task is.
TEST_F(ProgressTest, AutomaticTaskOfASecondObjectBecomesSecondary)
{
    CQtProgress outer(nullptr, true);
    outer.Start("Reprojecting layers", 3, eAutomaticTask);
    ASSERT_EQ(eMainTask, CProgress::GetCurrentTask()->GetType());
    outer.Update(1);
    now += 3000;
    {
        CQtProgress inner(nullptr, true);
        inner.Start("Layer 1", 50, eAutomaticTask);
        EXPECT_EQ(eSecondaryTask, CProgress::GetCurrentTask()->GetType());
        // This is the first change after the delay, so the inner object's update brings up the
        // dialog that the outer object created, with both rows filled.
        inner.Update(20);
        EXPECT_TRUE(Shown());
        EXPECT_TRUE(Label("m_secondaryLabel")->isVisible());
        EXPECT_EQ(QStringLiteral("Layer 1"), Label("m_secondaryLabel")->text());
        EXPECT_EQ(20, SecondaryBar()->value());
        EXPECT_EQ(1, MainBar()->value());
        EXPECT_EQ(QSize(500, 108), Dialog()->size());
        EXPECT_FALSE(inner.IsDialogOwner());
    }
    EXPECT_NE(nullptr, Dialog()) << "only the owner closes the dialog";
    outer.Update(2);
    EXPECT_EQ(2, MainBar()->value());
    // The secondary row keeps its last label and a full bar until another task relabels it.
    EXPECT_TRUE(Label("m_secondaryLabel")->isVisible());
    EXPECT_EQ(QStringLiteral("Layer 1"), Label("m_secondaryLabel")->text());
    // The inner task stopped at 20 of 50, so the full bar comes from ending it and not from its
    // last update.
    EXPECT_EQ(SecondaryBar()->maximum(), SecondaryBar()->value());
    outer.End();
}

TEST_F(ProgressTest, SecondaryTaskWithoutLabelKeepsTheRowHidden)
{
    CQtProgress progress(nullptr, true);
    progress.Start("Main", 10, eMainTask);
    progress.Start("", 10, eSecondaryTask);
    // isVisibleTo() asks whether the row would show if the dialog did. The delay has not passed,
    // so isVisible() would be false even for a row that is switched on.
    EXPECT_FALSE(Label("m_secondaryLabel")->isVisibleTo(Dialog()));
    EXPECT_EQ(QSize(500, 68), Dialog()->size());
    // SetLabel acts on the newest task, here the secondary one; its first text makes the row
    // appear and the dialog grow by 40 pixels.
    progress.SetLabel("Strip 3");
    EXPECT_TRUE(Label("m_secondaryLabel")->isVisibleTo(Dialog()));
    EXPECT_EQ(QSize(500, 108), Dialog()->size());
    progress.SetLabel("Strip 4");
    EXPECT_EQ(QStringLiteral("Strip 4"), Label("m_secondaryLabel")->text());
    progress.End();
    // With the secondary task ended, the main task is current again and takes the label, while the
    // secondary row keeps its old text.
    progress.SetLabel("Main again");
    EXPECT_EQ(QStringLiteral("Main again"), Label("m_mainLabel")->text());
    EXPECT_EQ(QStringLiteral("Strip 4"), Label("m_secondaryLabel")->text());
    progress.End();
}

TEST_F(ProgressTest, DestroyingAnObjectEndsItsTasksNewestFirstAndClosesItsDialog)
{
    auto progress = std::make_unique<CQtProgress>(nullptr, true);
    progress->Start("Outer", 10, eMainTask);
    progress->Start("Inner", 10, eMainTask);
    EXPECT_EQ(QStringLiteral("Inner"), CProgress::GetCurrentTask()->GetLabel());
    EXPECT_TRUE(progress->IsDialogOwner());
    // End was not called: the destructor has to end both tasks and, as this object owns the
    // dialog, remove that too.
    progress.reset();
    EXPECT_EQ(nullptr, Dialog());
    EXPECT_EQ(nullptr, CProgress::GetCurrentTask());
}

TEST_F(ProgressTest, CancelButtonFollowsTheObjectThatCreatedTheDialog)
{
    CQtProgress first(nullptr, false);
    first.Start("No cancel", 10, eMainTask);
    QToolButton* const cancel = Dialog()->findChild<QToolButton*>("m_cancelButton");
    // isHidden() reports an explicit hide, so it gives an answer although the dialog itself is not
    // on screen yet.
    EXPECT_TRUE(cancel->isHidden());
    {
        CQtProgress second(nullptr, true);
        second.Start("Nested", 10, eAutomaticTask);
        // The nested object allows cancelling, and ShouldShowCancel() says so, yet the button
        // keeps the state it got when the first object created the dialog.
        EXPECT_TRUE(cancel->isHidden());
        EXPECT_TRUE(CProgress::ShouldShowCancel());
    }
    first.End();

    CQtProgress cancellable(nullptr, true);
    cancellable.Start("Cancellable", 10, eMainTask);
    EXPECT_FALSE(cancellable.IsCanceled());
    Dialog()->findChild<QToolButton*>("m_cancelButton")->click();
    EXPECT_TRUE(cancellable.IsCanceled());
    cancellable.End();
}

TEST_F(ProgressTest, CancelButtonHitTestCountsTheFarEdges)
{
    CQtProgress progress(nullptr, true);
    progress.Start("Hit test", 10, eMainTask);
    // Bringing the dialog up lets Qt apply its layout before the button's global position is read.
    now += 3000;
    progress.Update(1);
    QToolButton* const cancel = Dialog()->findChild<QToolButton*>("m_cancelButton");
    QPoint const origin = cancel->mapToGlobal(QPoint(0, 0));
    // A button 20 pixels wide covers the offsets 0 to 19. The hit test also accepts offset 20, one
    // past the last pixel, and refuses 21 and -1; the height is treated the same way at this
    // corner.
    QPoint const farEdge = origin + QPoint(cancel->width(), cancel->height());
    QPoint const outside = origin + QPoint(cancel->width() + 1, 0);
    QPoint const before = origin - QPoint(1, 0);
    EXPECT_TRUE(Dialog()->IsMouseOverCancelButton(&origin));
    EXPECT_TRUE(Dialog()->IsMouseOverCancelButton(&farEdge));
    EXPECT_FALSE(Dialog()->IsMouseOverCancelButton(&outside));
    EXPECT_FALSE(Dialog()->IsMouseOverCancelButton(&before));
    progress.End();
}

TEST_F(ProgressTest, ParentsAreRememberedWhileTheirObjectsLive)
{
    QWidget firstWindow;
    QWidget secondWindow;
    // Declared after its parent so that it is destroyed first; the other way round, firstWindow
    // would try to delete this stack object.
    QWidget child(&firstWindow);
    {
        CQtProgress first(&firstWindow, true);
        EXPECT_EQ(&firstWindow, CQtProgress::GetParent());
        {
            // The child widget is resolved to its window, so the remembered parent stays
            // firstWindow.
            CQtProgress sameWindow(&child, true);
            EXPECT_EQ(&firstWindow, CQtProgress::GetParent());
            CQtProgress other(&secondWindow, true);
            EXPECT_EQ(&secondWindow, CQtProgress::GetParent());
        }
        // The two inner objects are gone, and the parent falls back to that of the object still
        // alive.
        EXPECT_EQ(&firstWindow, CQtProgress::GetParent());
        first.Start("Parented", 1, eMainTask);
        EXPECT_EQ(&firstWindow, Dialog()->parentWidget());
        CQtProgress whileDialog(&secondWindow, true);
        EXPECT_EQ(&firstWindow, CQtProgress::GetParent()) << "no new parent while a dialog exists";
        first.End();
    }
    EXPECT_EQ(nullptr, CQtProgress::GetParent());
}

// One call to Report and the task state it must produce; a total of 0 means the amount of work is
// unknown.
struct ReportCase
{
    unsigned long done;
    unsigned long total;
    int expectedValue;
    int expectedMaximum;
};

// An unknown total runs around a bar of 10000 and fills it before starting over: 25000 leaves
// 5000, 10000 stays 10000 instead of becoming 0, and 10001 starts again at 1. A known total is
// used as it is and limits the value, so 90 of 40 becomes 40 of 40.
TEST_F(ProgressTest, PlatformReportsWrapAnUnknownTotalAroundTenThousand)
{
    ReportCase const cases[] = {
        {25000, 0, 5000, 10000}, {10000, 0, 10000, 10000}, {10001, 0, 1, 10000},
        {7, 0, 7, 10000},        {30, 40, 30, 40},         {90, 40, 40, 40},
    };
    for (ReportCase const& c : cases)
    {
        CBMGProgressReporter reporter(nullptr, "Transforming raster", 10);
        EXPECT_TRUE(reporter.Report(c.done, c.total));
        EXPECT_EQ(QStringLiteral("Transforming raster"), CProgress::GetCurrentTask()->GetLabel());
        EXPECT_EQ(c.expectedValue, CProgress::GetCurrentTask()->GetValue()) << c.done << " of " << c.total;
        EXPECT_EQ(c.expectedMaximum, CProgress::GetCurrentTask()->GetMaximum())
            << c.done << " of " << c.total;
        EXPECT_EQ(eMainTask, CProgress::GetCurrentTask()->GetType());
    }
}

TEST_F(ProgressTest, PlatformReporterOpensOneTaskAndKeepsItsMaximum)
{
    {
        CBMGProgressReporter reporter(nullptr, "Warping", 5);
        EXPECT_TRUE(reporter.IsTimeToReportProgress(10, 100));
        EXPECT_FALSE(reporter.IsTimeToReportProgress(11, 100));
        reporter.Report(10, 100);
        // The first report opened the task with a maximum of 100. The later total of 1000 is
        // ignored, so 150 is cut to 100.
        reporter.Report(150, 1000);
        EXPECT_EQ(100, CProgress::GetCurrentTask()->GetMaximum());
        EXPECT_EQ(100, CProgress::GetCurrentTask()->GetValue());
        reporter.SetLabel("Warping strips");
        EXPECT_EQ(QStringLiteral("Warping strips"), Label("m_mainLabel")->text());
        // The reporter was built without its fourth argument, which means no Cancel button.
        EXPECT_TRUE(Dialog()->findChild<QToolButton*>("m_cancelButton")->isHidden());
    }
    EXPECT_EQ(nullptr, Dialog());
}

TEST_F(ProgressTest, PlatformReporterWithCancelStopsTheWorkOnceCancelIsClicked)
{
    {
        CBMGProgressReporter reporter(nullptr, "Transforming", 1, true);
        EXPECT_TRUE(reporter.Report(1, 10));
        QToolButton* const cancel = Dialog()->findChild<QToolButton*>("m_cancelButton");
        ASSERT_FALSE(cancel->isHidden());
        EXPECT_FALSE(reporter.IsCanceled());
        cancel->click();
        EXPECT_TRUE(reporter.IsCanceled());
        // The return value tells the caller whether to go on: true for the first report, false
        // once Cancel was clicked.
        EXPECT_FALSE(reporter.Report(2, 10)) << "the work stops at its next report";
    }
    EXPECT_EQ(nullptr, Dialog());
}

// The log a script run prints: one line per change at most every quarter of a second, each dialog's
// first change and the full bar at once, and no repeats.
TEST_F(ProgressTest, ChangesReachTheLogAFewTimesASecond)
{
    CResponder& responder = CResponder::Get();
    {
        CQtProgress progress(nullptr, true);
        progress.Start("Tiling", 100, eMainTask);
        // Start logs 0% at once. The steps come 50 ms apart, so every fifth one falls 250 ms after
        // the last line and is logged: 5%, 10%, 15% and 20%.
        for (int step = 1; step <= 20; ++step)
        {
            now += 50;
            progress.Update(step);
        }
        // The repeated 20 logs nothing although enough time has passed, and 21 is then logged. 22
        // comes in the same millisecond and is dropped, while 100 fills the bar and skips the
        // wait.
        now += 1000;
        progress.Update(20);
        progress.Update(21);
        progress.Update(22);
        progress.Update(100);
        progress.End();
    }
    EXPECT_EQ(QStringList({"progress 0% Tiling", "progress 5% Tiling", "progress 10% Tiling", "progress 15% Tiling",
                           "progress 20% Tiling", "progress 21% Tiling", "progress 100% Tiling"}),
              responder.TakeLog())
        << "the full bar is logged at once";
    {
        CQtProgress again(nullptr, true);
        again.Start("Mosaicking", 4, eMainTask);
        // Ending a task that had no update adds no line for a full bar, so the 0% line from Start
        // stands alone.
        again.End();
    }
    EXPECT_EQ(QStringList({"progress 0% Mosaicking"}), responder.TakeLog()) << "a new dialog logs at once";
}

TEST_F(ProgressTest, SecondaryRowJoinsTheLogLine)
{
    CQtProgress main(nullptr, true);
    main.Start("Tiling", 4, eMainTask);
    main.Update(1);
    CQtProgress inner(nullptr, true);
    inner.Start("Saving tile 2", 10, eSecondaryTask);
    // Passes the quarter of a second so that the update below is logged: 1 of 4 gives 25% and 5 of
    // 10 gives 50%.
    now += 1000;
    inner.Update(5);
    EXPECT_EQ(QStringLiteral("progress 25% Tiling / 50% Saving tile 2"), CResponder::Get().Log().last());
    inner.End();
    main.End();
}

struct CancelCase
{
    char const* name;
    bool showCancel;
    bool interactive;
    int percent;
    // The step of ten at which the work sees the cancel; 0 for never.
    int cancelledAt;
    // The log line to look for, or null when none is checked.
    char const* line;
};

// Update(3) brings the bar to 3 of 10, which is 30%, and the queued click happens there; the loop
// sees it at step 4, before updating again. For 0 percent the bar is there right after Start, so
// step 1 sees it. Without a button the answer is used up with a log line and the work runs
// through. In interactive mode the answer stays queued.
TEST_F(ProgressTest, AQueuedCancelIsClickedOnceTheBarReachesItsPercent)
{
    CancelCase const cases[] = {
        {"at 30 percent", true, false, 30, 4, "progress 30% Transforming: Cancel clicked"},
        {"at once", true, false, 0, 1, "progress 0% Transforming: Cancel clicked"},
        {"without a Cancel button", false, false, 30, 0, "progress 30% Transforming: no Cancel to click at 30%"},
        {"while a person answers", true, true, 30, 0, nullptr},
    };
    for (CancelCase const& c : cases)
    {
        CResponder& responder = CResponder::Get();
        responder.Reset();
        responder.SetMode(c.interactive ? CResponder::EMode::eInteractive : CResponder::EMode::eScripted);
        responder.PushProgressCancel(c.percent);
        int cancelledAt = 0;
        {
            CQtProgress progress(nullptr, c.showCancel);
            progress.Start("Transforming", 10, eMainTask);
            for (int step = 1; step <= 10 && cancelledAt == 0; ++step)
            {
                if (progress.IsCanceled())
                    cancelledAt = step;
                else
                    progress.Update(step);
            }
        }
        EXPECT_EQ(c.cancelledAt, cancelledAt) << c.name;
        if (c.line != nullptr)
        {
            EXPECT_TRUE(responder.Log().contains(QString::fromUtf8(c.line)))
                << c.name << "\n" << responder.Log().join("\n").toStdString();
        }
        EXPECT_EQ(c.interactive, responder.HasPendingAnswers()) << c.name << ": only a script's run takes the answer";
        // The interactive case leaves its answer queued; without this call the base TearDown would
        // report it as unused.
        responder.ClearScript();
    }
}

} // namespace
