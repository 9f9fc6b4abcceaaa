/*
 * Plays a test filter against documents whose target layer varies, and checks both the answer and
 * where the filter ran. The fixture installs the filter and opens a two-layer document, then the
 * filter's own record of runs tells whether it was reached. The last test wraps work in a history
 * suspension and compares state names, current index and content from before and after it. Plays
 * go through the engine by event code, so a document has to be opened before a play that needs a
 * target.
 */
#include "../HostEngineFixture.h"
#include "../HostTestGCPFilter.h"

#include "Host/Documents/CDocumentContent.h"
#include "Host/Documents/CDocumentEvents.h"
#include "Host/Documents/CHostDocuments.h"
#include "Host/Engine/CReference.h"
#include "Platform/Photoshop/PICodes.h"
#include "Platform/Photoshop/PIResults.h"

#include <functional>
#include <string>
#include <vector>

namespace
{

class HostFilterTargetTest : public HostEngineFixture
{
protected:
    HostFilterTargetTest() { HostTestGCPFilter::Install(engine); }

    // A document with its background and one layer above it, changed by `edit` before it opens.
    int32_t Open(std::function<void(Host::CDocumentContent&)> const& edit = {})
    {
        Host::CDocumentContent content = Host::CDocumentContent::Blank(8, 6, 72.0, Host::kModeRGB, 8);
        Host::CHostLayer layer;
        layer.name = "Layer 1";
        layer.pixels = Host::CPixelPlanes(4, 3, 4, 8);
        // The new layer goes in at index 1, above the background at index 0, and is then selected,
        // so an unedited document has layer 1 as its target.
        content.layers.Insert(1, layer);
        content.layers.Select(1);
        // The default `edit` is an empty function, and calling one throws, so it is tested first.
        if (edit)
            edit(content);
        Host::CHostDocument record;
        record.title = "target";
        return Host::CDocumentEvents::OpenDocument(engine, std::move(record), std::move(content), "Open");
    }

    // Looks the active document up again by id to get a reference the tests can change. Both
    // lookups are dereferenced at once, so a document must be open.
    Host::CHostDocument& Active() { return *engine.Documents().Find(engine.Documents().Active()->id); }

    PIResult PlayFilter() { return engine.Play(HostTestGCPFilter::kEvent, nullptr, kPIDialogSilent); }

    // Returns copies of the names, so a list taken earlier can still be compared after the history
    // has changed.
    std::vector<std::string> StateNames()
    {
        std::vector<std::string> names;
        for (Host::CHistory::State const& state : engine.History().States())
            names.push_back(state.name);
        return names;
    }
};

TEST_F(HostFilterTargetTest, AFilterRunsOnlyOnATargetLayerThatCanTakeIt)
{
    using Edit = std::function<void(Host::CDocumentContent&)>;
    struct Case
    {
        char const* name;
        Edit edit;
        PIResult expected;
        // A value of -1 means the filter must not have been called at all.
        int32_t layerIndex; // where the filter ran
    };
    // The first seven refusals and runs turn on visibility, kind and lock: composite and full
    // locks refuse the filter, while transparency and position locks let it through. The
    // background is hidden through the layer list, other layers through their own flag.
    Case const cases[] = {
        {"a raster layer", {}, kPINoError, 1},
        {"the background", [](Host::CDocumentContent& c) { c.layers.Select(0); }, kPINoError, 0},
        {"a hidden background", [](Host::CDocumentContent& c) { c.layers.Select(0); c.layers.SetBackgroundVisible(false); }, kPIEventNotAvailable, -1},
        {"a hidden layer", [](Host::CDocumentContent& c) { c.layers.At(1)->visible = false; }, kPIEventNotAvailable, -1},
        {"a text layer", [](Host::CDocumentContent& c) { c.layers.At(1)->kind = Host::CHostLayer::EKind::eText; }, kPIEventNotAvailable, -1},
        {"an adjustment layer", [](Host::CDocumentContent& c) { c.layers.At(1)->kind = Host::CHostLayer::EKind::eAdjustment; }, kPIEventNotAvailable, -1},
        {"a composite lock", [](Host::CDocumentContent& c) { c.layers.At(1)->locks.composite = true; }, kPIEventNotAvailable, -1},
        {"a lock of everything", [](Host::CDocumentContent& c) { c.layers.At(1)->locks.all = true; }, kPIEventNotAvailable, -1},
        {"a transparency lock", [](Host::CDocumentContent& c) { c.layers.At(1)->locks.transparency = true; }, kPINoError, 1},
        {"a position lock", [](Host::CDocumentContent& c) { c.layers.At(1)->locks.position = true; }, kPINoError, 1},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Installed anew for each case because the checks below count the runs of one case: the
        // second case expects exactly one run although the first has already made one.
        HostTestGCPFilter::Install(engine);
        int32_t const id = Open(c.edit);
        EXPECT_EQ(PlayFilter(), c.expected);
        if (c.layerIndex < 0)
            EXPECT_TRUE(HostTestGCPFilter::Runs().empty());
        else
        {
            // Stops the test here when the count is wrong, since the next lines index the first
            // run.
            ASSERT_EQ(HostTestGCPFilter::Runs().size(), 1u);
            EXPECT_EQ(HostTestGCPFilter::Runs()[0].documentID, id);
            EXPECT_EQ(HostTestGCPFilter::Runs()[0].layerIndex, c.layerIndex);
            EXPECT_EQ(HostTestGCPFilter::Runs()[0].layerName, c.layerIndex == 0 ? "Background" : "Layer 1");
        }
        // Closes the case's document, so the next case starts with its own and the play after the
        // loop finds none open.
        ASSERT_EQ(kPINoError, engine.Play('Cls ', nullptr, kPIDialogSilent));
    }
    // Without a document there is nothing to filter.
    EXPECT_EQ(PlayFilter(), kPIEventNotAvailable);
    // A filter that takes any target (a command plug-in) runs without one.
    static int s_anyTargetRuns = 0;
    Host::CPluginCalls::AddFilterPlugin(engine, "Command", "/opt/Orvella.plugin", 'OrvC',
                                        [](int16_t selector, FilterRecord*, int32_t*, int16_t* result) {
                                            *result = 0;
                                            // One play can call the entry with several selectors.
                                            // Counting the start selector alone makes one play add
                                            // exactly 1.
                                            s_anyTargetRuns += selector == kPIFilterSelectorStart ? 1 : 0;
                                        });
    EXPECT_EQ(engine.Play('OrvC', nullptr, kPIDialogSilent), kPINoError);
    EXPECT_EQ(s_anyTargetRuns, 1);
}

TEST_F(HostFilterTargetTest, TheTestFilterAnswersWhatTheTestScripted)
{
    Open();
    // The scripted answers are used up in order, one for each run. With two given, the first play
    // is cancelled, the second returns -30100 and the third falls back to no error, yet all three
    // count as runs.
    HostTestGCPFilter::Answer({kPIUserCanceled, -30100});
    EXPECT_EQ(PlayFilter(), kPIUserCanceled);
    EXPECT_EQ(PlayFilter(), -30100);
    EXPECT_EQ(PlayFilter(), kPINoError);
    EXPECT_EQ(HostTestGCPFilter::Runs().size(), 3u);
}

struct SWork
{
    HostFilterTargetTest* test = nullptr;
    std::function<PIResult()> run;
};

// The suspension hands back only an untyped pointer, so `data` must be the address of an SWork
// that is still alive while the suspension runs.
PIResult RunWork(void* data)
{
    return static_cast<SWork*>(data)->run();
}

TEST_F(HostFilterTargetTest, ACancelledSuspensionLeavesNoStateAndPutsTheDocumentBack)
{
    int32_t const id = Open();
    // Puts a state into the history before any suspension, so there is something to step back from
    // later.
    engine.History().Add("Paint", Active().content);
    // Content is held through a pointer and the work installs a changed copy, so the comparison
    // after the cancel asks for this very object back.
    auto const before = Active().content;
    std::vector<std::string> const statesBefore = StateNames();
    std::size_t const currentBefore = engine.History().CurrentIndex();
    Host::CReference document;
    document.Append(Host::CReference::Part::Identifier(kPIClassDocument, static_cast<uint32_t>(id)));

    // Work that changes the document and adds states before it answers.
    auto const work = [this](PIResult answer) {
        // The inner function keeps `answer` by value, because the outer call has returned by the
        // time the suspension runs it.
        return [this, answer]() {
            // Edits a copy and then swaps it in, which leaves the content saved in `before`
            // untouched.
            Host::CDocumentContent changed = *Active().content;
            changed.layers.At(1)->name = "Changed";
            Host::CDocumentEvents::SetContent(Active(), std::make_shared<Host::CDocumentContent const>(changed));
            engine.History().Add("Rename", Active().content);
            // The filter played inside the work gives the same answer as the work itself, so in
            // the cancelled runs a nested play is cancelled too.
            HostTestGCPFilter::Answer({static_cast<int16_t>(answer)});
            engine.Play(HostTestGCPFilter::kEvent, nullptr, kPIDialogSilent);
            return answer;
        };
    };

    SWork cancelled{this, work(kPIUserCanceled)};
    EXPECT_EQ(engine.SuspendHistory(document, RunWork, &cancelled, "Georeference"), kPIUserCanceled);
    // The "Rename" state added by the work must be gone again, along with its changed layer name.
    EXPECT_EQ(StateNames(), statesBefore);
    EXPECT_EQ(engine.History().CurrentIndex(), currentBefore);
    EXPECT_EQ(Active().content, before);
    EXPECT_EQ(Active().content->layers.At(1)->name, "Layer 1");

    // A cancel after stepping back in History drops nothing the user could still redo.
    ASSERT_TRUE(engine.History().StepBackward());
    std::size_t const steppedBack = engine.History().CurrentIndex();
    SWork again{this, work(kPIUserCanceled)};
    EXPECT_EQ(engine.SuspendHistory(document, RunWork, &again, "Georeference"), kPIUserCanceled);
    EXPECT_EQ(StateNames(), statesBefore);
    EXPECT_EQ(engine.History().CurrentIndex(), steppedBack);
    // Returns to the state that was current before the step back, so the successful work starts
    // from the end of the list and every earlier name is expected to stay.
    ASSERT_TRUE(engine.History().StepForward());

    // A work that succeeds is one state with the suspension's name.
    SWork done{this, work(kPINoError)};
    EXPECT_EQ(engine.SuspendHistory(document, RunWork, &done, "Georeference"), kPINoError);
    std::vector<std::string> expected = statesBefore;
    // Whatever the work added, "Rename" included, shows up as this single entry.
    expected.push_back("Georeference");
    EXPECT_EQ(StateNames(), expected);
    EXPECT_EQ(Active().content->layers.At(1)->name, "Changed");
}

} // namespace
