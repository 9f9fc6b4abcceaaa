#include "Host/Documents/CHistory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using Host::CDocumentContent;
using Host::CHistory;

CHistory::Content Content(int32_t width)
{
    return std::make_shared<CDocumentContent const>(CDocumentContent::Blank(width, 1, 72, Host::kModeGray, 8));
}

std::vector<std::string> Names(CHistory const& history)
{
    std::vector<std::string> names;
    for (std::size_t index = 1; index <= history.Count(); ++index)
        names.push_back((index == history.CurrentIndex() ? "*" : "") + history.At(index)->name);
    return names;
}

class HostHistoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        history.AddSnapshot("doc", Content(1));
        history.Add("Open", Content(1));
        history.Add("Crop", Content(2));
        history.Add("Trim", Content(3));
    }

    CHistory history;
};

TEST_F(HostHistoryTest, SnapshotsStayAtTheTopAndIDsStayWithTheirEntries)
{
    EXPECT_EQ(Names(history), (std::vector<std::string>{"doc", "Open", "Crop", "*Trim"}));
    uint32_t const crop = history.At(3)->id;
    history.AddSnapshot("later", Content(3));
    EXPECT_EQ(Names(history), (std::vector<std::string>{"doc", "later", "Open", "Crop", "*Trim"}));
    EXPECT_EQ(history.IndexOf(crop), 4u);
    EXPECT_TRUE(history.At(2)->snapshot);
    EXPECT_EQ(history.States().size(), 3u);
    EXPECT_EQ(history.At(0), nullptr);
    EXPECT_EQ(history.At(6), nullptr);

    // Histories of one editor share their counter: IDs never repeat.
    auto counter = std::make_shared<uint32_t>(1);
    CHistory first(counter), second(counter);
    EXPECT_NE(first.Add("a"), second.Add("b"));
}

TEST_F(HostHistoryTest, UndoRedoAndANewStateAfterUndo)
{
    EXPECT_TRUE(history.StepBackward());
    EXPECT_TRUE(history.StepBackward());
    EXPECT_FALSE(history.StepBackward()); // not up into the snapshots
    EXPECT_EQ(history.Current()->name, "Open");
    EXPECT_TRUE(history.StepForward());
    EXPECT_EQ(history.Current()->content->Width(), 2);
    history.Add("Rotate", Content(4));
    EXPECT_EQ(Names(history), (std::vector<std::string>{"doc", "Open", "Crop", "*Rotate"}));
    EXPECT_FALSE(history.StepForward());

    // An edit over a selected snapshot starts the states anew.
    EXPECT_TRUE(history.Select(1));
    history.Add("Flip", Content(5));
    EXPECT_EQ(Names(history), (std::vector<std::string>{"doc", "*Flip"}));
}

TEST_F(HostHistoryTest, DeletingEntries)
{
    struct Case
    {
        std::size_t selected;
        std::size_t deleted;
        std::vector<std::string> after;
    };
    std::vector<Case> const cases = {
        {4, 4, {"doc", "Open", "*Crop"}},       // the current state: the one above becomes current
        {4, 3, {"doc", "*Open"}},               // a state goes with the states after it
        {3, 4, {"doc", "Open", "*Crop"}},       // a state after the current one
        {2, 2, {"*doc"}},                       // the first state: its snapshot becomes current
        {4, 1, {"Open", "Crop", "*Trim"}},      // a snapshot goes alone
        {1, 1, {"Open", "Crop", "*Trim"}},      // the current snapshot: the last state becomes current
    };
    for (Case const& c : cases)
    {
        CHistory copy = history;
        ASSERT_TRUE(copy.Select(c.selected));
        ASSERT_TRUE(copy.Delete(c.deleted));
        EXPECT_EQ(Names(copy), c.after) << "selected " << c.selected << ", deleted " << c.deleted;
    }
    EXPECT_FALSE(history.Delete(9));
}

TEST_F(HostHistoryTest, PurgeKeepsTheCurrentStateAndTheSnapshots)
{
    history.StepBackward();
    history.Purge();
    EXPECT_EQ(Names(history), (std::vector<std::string>{"doc", "*Crop"}));
    history.Clear();
    EXPECT_TRUE(history.IsEmpty());
    EXPECT_EQ(history.Current(), nullptr);
}

TEST_F(HostHistoryTest, SuspensionsFoldIntoOneNamedState)
{
    struct Case
    {
        int added;
        bool succeeded;
        std::vector<std::string> after;
    };
    std::vector<Case> const cases = {
        {2, true, {"doc", "Open", "Crop", "Trim", "*Step"}},
        {0, true, {"doc", "Open", "Crop", "Trim", "*Step"}}, // an empty named step is still made
        {2, false, {"doc", "Open", "Crop", "Trim", "*Step"}}, // partial work stays as the step
        {0, false, {"doc", "Open", "Crop", "*Trim"}},
    };
    for (Case const& c : cases)
    {
        CHistory copy = history;
        copy.BeginSuspension();
        for (int i = 0; i < c.added; ++i)
            copy.Add("inner", Content(10 + i));
        copy.EndSuspension("Step", c.succeeded, c.added > 0 ? Content(99) : copy.Current()->content);
        EXPECT_EQ(Names(copy), c.after) << c.added << " added, succeeded " << c.succeeded;
        EXPECT_FALSE(copy.IsSuspended());
        if (c.added > 0)
        {
            EXPECT_EQ(copy.Current()->content->Width(), 99);
        }
    }

    // Nested suspensions each fold their own part.
    history.BeginSuspension();
    history.Add("a");
    history.BeginSuspension();
    history.Add("b");
    history.Add("c");
    history.EndSuspension("inner", true);
    EXPECT_EQ(history.States().back().name, "inner");
    history.EndSuspension("outer", true);
    EXPECT_EQ(Names(history), (std::vector<std::string>{"doc", "Open", "Crop", "Trim", "*outer"}));
}

TEST_F(HostHistoryTest, UndoInsideASuspensionEndsAtWhatTheWorkLeft)
{
    history.BeginSuspension();
    history.Add("inner", Content(7));
    history.StepBackward();
    history.StepBackward(); // back past the beginning of the step
    history.EndSuspension("Step", true, Content(2));
    EXPECT_EQ(Names(history), (std::vector<std::string>{"doc", "Open", "Crop", "*Step"}));
    EXPECT_EQ(history.Current()->content->Width(), 2);
}

// A long suspended work keeps only its last two steps: what a step no longer needed held is let go
// at once, the end folds the last into the named state, one undo still goes back a step and a
// second one, to a step that is gone, is refused.
TEST_F(HostHistoryTest, ALongSuspensionKeepsOnlyItsLastTwoSteps)
{
    std::weak_ptr<CDocumentContent const> firstStep;
    history.BeginSuspension();
    for (int32_t step = 1; step <= 1000; ++step)
    {
        CHistory::Content content = Content(10 + step);
        if (step == 1)
            firstStep = content;
        history.Add("inner", std::move(content));
    }
    EXPECT_EQ(history.States().size(), 5u) << "the three states before, and two steps";
    EXPECT_TRUE(firstStep.expired()) << "the first step's content is let go";

    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(history.Current()->content->Width(), 10 + 999);
    EXPECT_FALSE(history.Undo()) << "the step before is gone";
    history.Add("again", Content(5000));
    history.EndSuspension("Step", true);
    EXPECT_EQ(Names(history), (std::vector<std::string>{"doc", "Open", "Crop", "Trim", "*Step"}));
    EXPECT_EQ(history.Current()->content->Width(), 5000);

    // Cancelled, the work leaves the list as it began, however long it was.
    history.BeginSuspension();
    for (int32_t step = 1; step <= 10; ++step)
        history.Add("inner", Content(step));
    history.CancelSuspension();
    EXPECT_EQ(Names(history), (std::vector<std::string>{"doc", "Open", "Crop", "Trim", "*Step"}));
}

} // namespace

namespace
{

// Past its limit a History drops its oldest states first; snapshots do not count, the current
// state is the one added, IDs stay with the states kept, and the content only a dropped state held
// is freed. While a suspension is open nothing is dropped: the folded state counts once.
TEST_F(HostHistoryTest, PastTheLimitTheOldestStatesGoWithTheContentOnlyTheyHeld)
{
    struct Case
    {
        std::size_t limit;
        int added;
        std::vector<std::string> after;
    };
    std::vector<Case> const cases = {
        {3, 1, {"doc", "Crop", "Trim", "*e0"}},
        {3, 5, {"doc", "e2", "e3", "*e4"}},
        {1, 2, {"doc", "*e1"}},
        {10, 2, {"doc", "Open", "Crop", "Trim", "e0", "*e1"}},
    };
    for (Case const& c : cases)
    {
        CHistory copy = history;
        copy.SetStatesLimit(c.limit);
        uint32_t const trim = copy.At(4)->id;
        for (int i = 0; i < c.added; ++i)
            copy.Add("e" + std::to_string(i), Content(20 + i));
        EXPECT_EQ(Names(copy), c.after) << "limit " << c.limit << ", " << c.added << " added";
        EXPECT_LE(copy.States().size(), c.limit);
        if (copy.IndexOf(trim) != 0)
        {
            EXPECT_EQ(copy.At(copy.IndexOf(trim))->name, "Trim");
        }
    }

    CHistory alone;
    alone.SetStatesLimit(2);
    std::weak_ptr<CDocumentContent const> first;
    {
        CHistory::Content content = Content(5);
        first = content;
        alone.Add("Open", std::move(content));
    }
    alone.Add("a", Content(6));
    EXPECT_FALSE(first.expired()) << "kept while its state is";
    alone.Add("b", Content(7));
    EXPECT_TRUE(first.expired()) << "freed with the dropped state";
    EXPECT_EQ(Names(alone), (std::vector<std::string>{"a", "*b"}));

    CHistory suspended = history;
    suspended.SetStatesLimit(3);
    suspended.BeginSuspension();
    for (int i = 0; i < 5; ++i)
        suspended.Add("inner", Content(30 + i));
    // The limit drops nothing while suspended; the suspension itself keeps its last two steps.
    EXPECT_EQ(Names(suspended), (std::vector<std::string>{"doc", "Open", "Crop", "Trim", "inner", "*inner"}));
    suspended.EndSuspension("Step", true);
    EXPECT_EQ(Names(suspended), (std::vector<std::string>{"doc", "Crop", "Trim", "*Step"}));
    EXPECT_EQ(suspended.Current()->content->Width(), 34);
}

} // namespace
