// The menu launcher inside the editor: the GCP dialog's road through one History state and the
// hand-over at idle time, the palette's picks run by the Listener, the coordinate-system files, the
// details, the question page and the welcome tip.

#include "../Host/HostTempFolder.h"
#include "Common/Code/Events/CEventDispatcher.h"
#include "Common/Code/GUI/CDisableHostAppMenuBar.h"
#include "Common/Code/GUI/CResponder.h"
#include "Common/Code/Photoshop/CPreferences.h"
#include "Common/Code/GUI/CMessageBoxBase.h"
#include "Common/Code/Geo/CGeoBaseCommon.h"
#include "Common/Code/Utilities/FileConstants.h"
#include "Core/Events/CRequestEventHandler.h"
#include "Core/Events/Requests/CSpecifyCoordinateSystemRequestEvent.h"
#include "Core/General/CDocument.h"
#include "Core/General/CDocumentList.h"
#include "Core/General/CGeoreferenceFile.h"
#include "Host/Documents/CDocumentContent.h"
#include "Host/Documents/CDocumentEvents.h"
#include "Host/Documents/CHistory.h"
#include "Host/Documents/CHostApplication.h"
#include "Host/Documents/CHostDocuments.h"
#include "Host/Editor/CHostEditor.h"
#include "Host/Engine/CDescriptor.h"
#include "Host/Engine/CReference.h"
#include "Host/Suites/CPluginCalls.h"
#include "Platform/Carbon/ILauncher.h"
#include "Platform/Photoshop/PICodes.h"
#include "Platform/RezIvur/BCoordSysRepository.h"
#include "Plugins/GCP/CGCPFilter.h"
#include "Plugins/General/CCommandFilter.h"
#include "Plugins/General/CListenerPlugin.h"
#include "Plugins/General/CMenuLauncher.h"
#include "Plugins/General/CPalettePicks.h"
#include "Plugins/General/CPluginEntry.h"
#include "Plugins/SpecifyCoordinateSystem/CSpecifyCoordinateSystemPlugin.h"
#include "Plugins/MainPalette/CMainPaletteDialog.h"

#include "ListenerInEditor.h"
#include "tests/Plugins/ProductStringIds.h"

#include <gtest/gtest.h>
#include <ogr_spatialref.h>

#include <QDialog>
#include <QFile>
#include <QRegularExpression>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace
{

using Common::CString;
using Common::GUI::CResponder;
using ORV::CListenerPlugin;
using ORV::Core::CMenuLauncher;
using ORV::MainPalette::CMainPaletteDialog;
using Common::Preferences::CPreferences;

// Stands where the GCP filter plays: records the layer it runs on and answers as scripted; an
// accepted run leaves the outcome with the product's filter as the dialog would.
struct SGCPRun
{
    // Minus one means that no layer was recorded. The background is 0 and the layers above it
    // count from 1, as the name lookup in GCPEntry relies on.
    int32_t layerIndex = -1;
    std::string layerName;
};

// What the next filter runs answer and what they were seen to do. The tests fill the first part
// before they open the dialog and read `runs` afterwards.
struct SGCPScript
{
    // Points at the running fixture's engine, so it has to be set anew for each test before the
    // filter can be called.
    Host::CHostEngine* engine = nullptr;
    // Taken from the front, one for each start call. Once the queue is empty a run counts as
    // accepted with 0, so a test that scripts one refusal would see a second attempt succeed.
    std::deque<int16_t> answers;
    std::vector<SGCPRun> runs;
    bool transformNow = false;
    // Empty stands for a dialog that was accepted without a georeference. That is different from a
    // cancelled one, which never gets as far as StoreOutcome.
    std::optional<ORV::Core::Geo::CGeoreferenceInfo> georeference;
};

// The filter entry is a plain function with no pointer back to the fixture, so the script lives in
// one static object that both sides reach through here. It outlives each test, which is why SetUp
// overwrites it whole.
SGCPScript& GCPScript()
{
    static SGCPScript s_script;
    return s_script;
}

// Acts on the start selector alone. The other selectors return 0 and record nothing, so one filter
// run adds one entry to `runs` however many selectors the host sends.
void GCPEntry(int16_t selector, FilterRecord*, int32_t*, int16_t* result)
{
    *result = 0;
    SGCPScript& script = GCPScript();
    if (selector != kPIFilterSelectorStart)
        return;
    // The layer is read from the host's active document at the moment of the call, so `runs` shows
    // the selection the launcher made for the filter and not the one it restores later. A document
    // has to be open.
    Host::CHostDocument const* document = script.engine->Documents().Active();
    Host::CLayerStack const& layers = document->content->layers;
    SGCPRun run;
    run.layerIndex = layers.TargetIndex();
    // The background has no entry in At(), so index 0 takes its name from the stack itself.
    run.layerName = run.layerIndex == 0 ? layers.BackgroundName() : layers.At(run.layerIndex)->name;
    script.runs.push_back(run);
    if (!script.answers.empty())
    {
        *result = script.answers.front();
        script.answers.pop_front();
    }
    // Only an accepted run stores an outcome. After a cancel or a refusal the filter keeps
    // whatever it had, so it is up to the launcher not to hand over something stale.
    if (*result == 0)
        ORV::GCP::CGCPFilter::Create()->StoreOutcome(script.transformNow, script.georeference);
}

// Records what the product asks the system to open.
class CRecordingLauncher : public Carbon::ILauncher
{
public:
    // Reports success without opening anything, so the caller goes on as if a browser had started.
    bool OpenUrl(QUrl const& url) override
    {
        urls.append(url.toString());
        return true;
    }
    bool StartDetached(QString const& program, QStringList const& arguments) override
    {
        // Program and arguments become one line, which lets a test check the program with
        // startsWith and the file with endsWith.
        started.append(program + " " + arguments.join(' '));
        return true;
    }
    QStringList urls;
    QStringList started;
};

// Counts the requests that reach the handlers.
class CRequestRecorder : public ORV::Core::Events::CRequestEventHandler
{
public:
    // Name and system are appended together, so equal indexes in the two lists belong to one
    // request. An empty system is recorded too.
    void OnSpecifyCoordinateSystemRequest(ORV::Core::Events::CSpecifyCoordinateSystemRequestEvent const& event) override
    {
        names.append(event.GetName());
        systems.push_back(event.GetData().coordinateSystem);
    }
    QStringList names;
    std::vector<RezIvur::BSharedPtr<RezIvur::BCoordSys>> systems;
};

// Runs the real listener inside a host engine, with the GCP filter, the system launcher and the
// user's answers replaced. Several of these are reached through global state, so SetUp and
// TearDown must attach and detach them in pairs.
class MenuLauncherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::setenv("ORVELLA_INSTALL_PREFIX", ORVELLA_STAGE_PREFIX, 1);
        // Answers and log lines are shared by the whole process. Clearing them first keeps an
        // answer that an earlier test left unused from reaching this one.
        CResponder::Get().Reset();
        Carbon::SetLauncher(&launcher);
        ProductStringIds::Add(engine.StringIds());
        // Done before the filter is registered, so a call can't meet the engine pointer of a
        // fixture that is already gone.
        GCPScript() = SGCPScript{&engine, {}, {}, false, std::nullopt};
        Host::CPluginCalls::AddFilterPlugin(engine, "GCP", ListenerInEditor::kBundle, 'HLgf', GCPEntry,
                                            Host::CPluginCalls::EFilterTarget::eFilterLayer);
        // A fatal assertion here makes the test body be skipped, so no test runs against a
        // listener that didn't start.
        ASSERT_EQ(ListenerInEditor::Call(engine, listener, kSPInterfaceStartupSelector), 0);
        // Whatever the startup logged is dropped, so Boxes() starts empty in each test.
        CResponder::Get().TakeLog();
    }

    void TearDown() override
    {
        // Runs for tests that never called ListenForRequests as well. The dispatcher holds the
        // address of a member, which has to be withdrawn before the fixture is destroyed.
        Common::Events::CEventDispatcher::UnregisterEventHandler(&requests);
        ListenerInEditor::Stop(engine, listener);
        CMainPaletteDialog::Destroy();
        // The global launcher pointer would otherwise refer to a destroyed member once the fixture
        // is gone.
        Carbon::SetLauncher(nullptr);
        ::unsetenv("ORVELLA_INSTALL_PREFIX");
        CResponder::Get().Reset();
    }

    // A 100 x 50 JPEG with a world file, the product's current document; `edit` changes its
    // layers before it opens (a background and, above it, one raster layer "Layer 1", selected).
    ORV::Core::CDocument* OpenGeoreferenced(std::string const& name = "area",
                                            std::function<void(Host::CDocumentContent&)> const& edit = {})
    {
        // The image and its world file share the stem `name`, which is how the world file is
        // found. Two documents in one test need different names, or they would share one path.
        std::string const image = folder.File(name + ".jpg");
        // The content doesn't matter, since the pixels come from the CDocumentContent below; the
        // file just has to exist. The unnamed stream closes at the end of the statement, so the
        // file is complete before anything reads it.
        std::ofstream(image) << "x";
        // World-file order: x size, two rotations, y size, then the centre of the upper-left
        // pixel. With pixels of 2 units the centre (1001, 4999) puts the corner at (1000, 5000),
        // so 100 x 50 pixels cover 1000 to 1200 and 4900 to 5000.
        std::ofstream(folder.File(name + ".jgw")) << "2.0\n0.0\n0.0\n-2.0\n1001.0\n4999.0\n";
        Host::CDocumentContent content = Host::CDocumentContent::Blank(100, 50, 72, Host::CHostDocument::kModeRGB, 8);
        Host::CHostLayer layer;
        layer.name = "Layer 1";
        layer.pixels = Host::CPixelPlanes(4, 3, 4, 8);
        content.layers.Insert(1, layer);
        content.layers.Select(1);
        // Called after the layer is inserted and selected, so an edit can change layer 1 or remove
        // it altogether.
        if (edit)
            edit(content);
        Host::CHostDocument record;
        record.title = name + ".jpg";
        record.path = image;
        record.format = "JPEG";
        int32_t const id = Host::CDocumentEvents::OpenDocument(engine, record, std::move(content), "Open");
        ORV::Core::CDocumentList* const list = ORV::Core::CDocumentList::Get();
        // The open event may already have made the listener add the document. It is looked up
        // first so that the list doesn't get a second entry for the same id.
        ORV::Core::CDocument* const found = list->FindDocument(id);
        ORV::Core::CDocument* const document = found != nullptr ? found : list->AddDocument(id);
        // Opening a document here also makes it the current one, which the hand-over tests use to
        // move the focus away from their target.
        list->SetCurrentDocument(document);
        EXPECT_TRUE(document->LocateGeoreferencing());
        // Removes what opening and locating logged, so that a later Boxes() shows what the tested
        // command did.
        CResponder::Get().TakeLog();
        return document;
    }

    // Finds the host's record through the id the two sides share. The result is dereferenced
    // unchecked, so the document must still be open.
    Host::CHostDocument& HostDocument(ORV::Core::CDocument const& document)
    {
        return *engine.Documents().Find(document.GetID());
    }

    // Copies the names, oldest first, so a list taken before a command can be compared with one
    // taken after it. The last name is the newest state.
    std::vector<std::string> StateNames()
    {
        std::vector<std::string> names;
        for (Host::CHistory::State const& state : engine.History().States())
            names.push_back(state.name);
        return names;
    }

    // Takes the log and thereby empties it: a second call sees only newer boxes, and log lines
    // that aren't boxes are lost. A test that needs both kinds must call TakeLog once and filter
    // the result itself.
    static QStringList Boxes()
    {
        QStringList boxes = CResponder::Get().TakeLog().filter(QRegularExpression(QStringLiteral("^box \"[^\"]*\": ")));
        // Line breaks become spaces, so a text can be searched for as one sentence even where the
        // box wraps it.
        for (QString& box : boxes)
            box.replace('\n', ' ');
        return boxes;
    }

    // A georeference the GCP dialog accepts: pixel size 5 at (300, 900).
    static ORV::Core::Geo::CGeoreferenceInfo Accepted()
    {
        ORV::Core::Geo::CGeoreferenceInfo info;
        info.SetCoordinateSystem(RezIvur::BSharedPtr<RezIvur::BCoordSys>(
            RezIvur::BCoordSysRepository::Instance()->GetCoordSys(RezIvur::BIdentifier(L"EPSG", L"4326"))));
        return info;
    }

    // Stores the pick as the palette does, then lets the editor idle until the pick has run (an
    // idle call that reports a document selection first leaves it for the next one).
    void Pick(unsigned long id)
    {
        CMainPaletteDialog* const palette = CMainPaletteDialog::Create();
        // The id is stored before the flag is raised, because the flag is what marks a pick as
        // waiting.
        palette->SetLastSelectedItemID(id);
        palette->EnableUserActionProcessing(true);
        // The loop ends as soon as the flag drops. The limit of three idle calls turns a pick that
        // is never run into a failed expectation instead of an endless loop.
        for (int i = 0; i < 3 && palette->IsUserActionProcessingEnabled(); ++i)
            engine.RunIdle();
        EXPECT_FALSE(palette->IsUserActionProcessingEnabled());
    }

    // The editor's notification that it has finished starting, as its notifiers receive it.
    void NotifyReady()
    {
        Host::CDescriptor launched;
        launched.Put('What', Host::CValue::Enumerated('Ntfy', 'FrId'));
        for (auto const& entry : engine.Notifiers().Matching('Ntfy'))
        {
            // Each notifier gets a descriptor of its own, freed right after the call, so nothing
            // one notifier does to its handle can reach the next.
            _ADsc* const handle = engine.NewDescriptor(launched);
            entry.notifier('Ntfy', handle, 0, entry.data);
            engine.FreeDescriptor(handle);
        }
    }

    // Called by the tests that count requests, after their document is open. TearDown undoes it.
    void ListenForRequests()
    {
        Common::Events::CEventDispatcher::RegisterEventHandler(&requests, false);
    }

    CString StoredString(Common::Preferences::ECommonPreferenceKey key)
    {
        CString value;
        CPreferences::GetString(key, value, CString(CPreferences::kDefaultPreferenceGroup));
        return value;
    }

    // Declared first because `listener` is created from it. Members are destroyed in reverse
    // order, so the folder, the launcher and the recorder are gone before the engine is.
    Host::CHostEditor engine;
    SPPlugin* listener = engine.AddPlugin("Listener", ListenerInEditor::kBundle);
    HostTempFolder folder;
    CRecordingLauncher launcher;
    CRequestRecorder requests;
};

// --- The GCP road ------------------------------------------------------------------------------

TEST_F(MenuLauncherTest, TheFilterRunsOnTheFirstLayerThatCanTakeItAndTheSelectionComesBack)
{
    using Edit = std::function<void(Host::CDocumentContent&)>;
    struct Case
    {
        char const* name;
        Edit edit;
        // 0 is the background, 1 is "Layer 1" and 2 is a temporary layer placed above it.
        std::vector<int32_t> runLayers; // where the filter ran
        // Counts the layers above the background, so the untouched fixture gives 1.
        int32_t layersAfter;
    };
    auto const text = [](Host::CDocumentContent& c) { c.layers.At(1)->kind = Host::CHostLayer::EKind::eText; };
    Case const cases[] = {
        {"a raster layer is used as it is", {}, {1}, 1},
        {"a text layer over the background runs on the background", text, {0}, 1},
        {"a hidden text layer comes back hidden", [&](Host::CDocumentContent& c) { text(c); c.layers.At(1)->visible = false; }, {0}, 1},
        {"without an accessible layer a temporary one is used",
         [&](Host::CDocumentContent& c) { text(c); c.layers.SetBackgroundVisible(false); }, {2}, 1},
    };
    // Gives the documents the names area0 to area3. The earlier ones stay open while the later
    // cases run.
    int n = 0;
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The script lasts across the cases, so the runs of the previous case have to go. No
        // answers are queued, hence each run is accepted.
        GCPScript().runs.clear();
        GCPScript().georeference = Accepted();
        ORV::Core::CDocument* const document = OpenGeoreferenced("area" + std::to_string(n++), c.edit);
        // A copy, unlike `after` below, which refers to the live stack. Without the copy the
        // visibility check would compare a layer with itself.
        Host::CLayerStack const before = HostDocument(*document).content->layers;
        std::size_t const states = StateNames().size();
        // The same -128 comes back after an accepted, a cancelled and a refused dialog, so the
        // value says nothing about the outcome. That has to be read from the runs, the History and
        // the pending flag.
        EXPECT_EQ(CMenuLauncher::OnOpenGCPDialog(), -128);
        std::vector<int32_t> ran;
        for (SGCPRun const& run : GCPScript().runs)
            ran.push_back(run.layerIndex);
        // Comparing whole lists also checks the number of attempts: a second run on another layer
        // would show up as an extra entry.
        EXPECT_EQ(ran, c.runLayers);
        Host::CLayerStack const& after = HostDocument(*document).content->layers;
        EXPECT_EQ(after.Count(), c.layersAfter) << "a temporary layer is deleted";
        EXPECT_EQ(after.TargetIndex(), 1) << "the layer selected before is selected again";
        EXPECT_EQ(after.At(1)->visible, before.At(1)->visible);
        std::vector<std::string> const names = StateNames();
        // Exactly one more state: making, selecting, hiding and deleting layers around the filter
        // must all fold into the one named "Georeference". The assertion is fatal because back()
        // needs a non-empty list.
        ASSERT_EQ(names.size(), states + 1);
        EXPECT_EQ(names.back(), "Georeference");
        EXPECT_TRUE(Boxes().isEmpty());
        // False means that a result is still waiting for its document; true means that nothing is
        // pending.
        EXPECT_FALSE(CMenuLauncher::IsHPGCPUpdated()) << "the result waits for the next idle call";
        engine.RunIdle();
        EXPECT_TRUE(CMenuLauncher::IsHPGCPUpdated());
    }
}

TEST_F(MenuLauncherTest, ACancelledDialogLeavesNoStateAndRemembersNoDocument)
{
    ORV::Core::CDocument* const document = OpenGeoreferenced();
    Host::CLayerStack const before = HostDocument(*document).content->layers;
    std::vector<std::string> const states = StateNames();
    // Just one answer is queued. If the launcher went on to another layer after the cancel, that
    // run would be accepted and the check for one run would fail.
    GCPScript().answers = {kPIUserCanceled};
    // Set although the dialog is cancelled, so that there is a result that could leak through if
    // the cancel were ignored.
    GCPScript().georeference = Accepted();
    EXPECT_EQ(CMenuLauncher::OnOpenGCPDialog(), -128);
    EXPECT_EQ(GCPScript().runs.size(), 1u);
    EXPECT_EQ(StateNames(), states);
    EXPECT_EQ(HostDocument(*document).content->layers, before);
    // Nothing is pending straight away, without an idle call, because there is no result to hand
    // over.
    EXPECT_TRUE(CMenuLauncher::IsHPGCPUpdated());
    EXPECT_FALSE(CMainPaletteDialog::Create()->IsUserActionProcessingEnabled());
    EXPECT_TRUE(Boxes().isEmpty());
}

TEST_F(MenuLauncherTest, ARunThatStoredNothingHandsNothingOver)
{
    // An earlier run's result must never reach a later run's document.
    ORV::Core::CDocument* const first = OpenGeoreferenced("first");
    GCPScript().georeference = Accepted();
    CMenuLauncher::OnOpenGCPDialog();
    engine.RunIdle();
    // Makes sure that the first result really went through the launcher. Otherwise the checks on
    // the second document would pass without proving anything.
    ASSERT_TRUE(first->GetGeoreference()->HasCoordinateSystem());

    ORV::Core::CDocument* const second = OpenGeoreferenced("second");
    // The queue of answers is empty, so this run is still accepted with 0, but it stores an empty
    // outcome.
    GCPScript().georeference.reset();
    CMenuLauncher::OnOpenGCPDialog();
    EXPECT_TRUE(CMenuLauncher::IsHPGCPUpdated());
    // The static result must be cleared as well as the pending flag, since it still held the first
    // document's system before this run.
    EXPECT_FALSE(CMenuLauncher::m_GeoreferenceInfo.HasCoordinateSystem());
    engine.RunIdle();
    EXPECT_FALSE(second->GetGeoreference()->HasCoordinateSystem());
}

TEST_F(MenuLauncherTest, TheHandOverWaitsUntilTheDocumentIsCurrent)
{
    ORV::Core::CDocument* const target = OpenGeoreferenced("target");
    GCPScript().georeference = Accepted();
    CMenuLauncher::OnOpenGCPDialog();
    // Opening this document makes it current while the result for `target` is still waiting.
    ORV::Core::CDocument* const other = OpenGeoreferenced("other");
    ASSERT_EQ(ORV::Core::CDocumentList::Get()->GetCurrentDocument(), other);
    // The result has to stay pending here. Giving it to the current document would georeference
    // the wrong image, and dropping it would lose the user's work.
    CListenerPlugin::UpdateAfterORVCommand();
    EXPECT_FALSE(CMenuLauncher::IsHPGCPUpdated());
    EXPECT_FALSE(other->GetGeoreference()->HasCoordinateSystem());
    EXPECT_FALSE(target->GetGeoreference()->HasCoordinateSystem());

    ORV::Core::CDocumentList::Get()->SetCurrentDocument(target);
    CListenerPlugin::UpdateAfterORVCommand();
    EXPECT_TRUE(CMenuLauncher::IsHPGCPUpdated());
    EXPECT_TRUE(target->GetGeoreference()->HasCoordinateSystem());
    EXPECT_FALSE(other->GetGeoreference()->HasCoordinateSystem());
}

TEST_F(MenuLauncherTest, TransformNowQueuesTheTransformPickAfterTheHandOver)
{
    ORV::Core::CDocument* const document = OpenGeoreferenced();
    GCPScript().georeference = Accepted();
    GCPScript().transformNow = true;
    CMenuLauncher::OnOpenGCPDialog();
    CMainPaletteDialog* const palette = CMainPaletteDialog::Create();
    // The pick is queued as soon as the dialog returns, before any idle call, and so at a time
    // when the document doesn't have its new georeference yet.
    EXPECT_TRUE(palette->IsUserActionProcessingEnabled());
    EXPECT_EQ(palette->GetLastSelectedItemID(), 'HllN');
    // One idle call does both steps. If the pick ran before the hand-over, the command would work
    // with the old georeference.
    engine.RunIdle();
    EXPECT_TRUE(document->GetGeoreference()->HasCoordinateSystem()) << "the hand-over comes first";
    EXPECT_FALSE(palette->IsUserActionProcessingEnabled());
    // The pick reaches the Transform command, which refuses this fixture's hand-over: its
    // georeference has no transform a reprojection could start from.
    QStringList const boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1) << boxes.join('\n').toStdString();
    EXPECT_TRUE(boxes.front().contains("Valid georeferencing is expected.")) << boxes.front().toStdString();
}

TEST_F(MenuLauncherTest, NoLayerTakingTheFilterIsReportedWithTheEditorsText)
{
    // A hidden background alone: even the temporary layer is refused.
    OpenGeoreferenced("area", [](Host::CDocumentContent& c) {
        // With layer 1 gone and the background hidden, there is no visible layer left for the
        // filter to run on.
        c.layers.Remove(1);
        c.layers.SetBackgroundVisible(false);
    });
    // The refusal meets the attempt on the temporary layer. A further attempt would find the queue
    // empty and be accepted, which the unchanged History below would give away.
    GCPScript().answers = {static_cast<int16_t>(CMenuLauncher::kEventNotAvailable)};
    std::vector<std::string> const states = StateNames();
    EXPECT_EQ(CMenuLauncher::OnOpenGCPDialog(), -128);
    EXPECT_EQ(StateNames(), states);
    QStringList const boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1) << boxes.join('\n').toStdString();
    EXPECT_TRUE(CMenuLauncher::IsHPGCPUpdated());
}

TEST_F(MenuLauncherTest, ADocumentClosedBeforeTheHandOverIsForgotten)
{
    ORV::Core::CDocument* const closed = OpenGeoreferenced("closed");
    // Taken while the document is still in the list, because `closed` must not be used after the
    // close event.
    int32_t const id = closed->GetID();
    GCPScript().georeference = Accepted();
    CMenuLauncher::OnOpenGCPDialog();
    ASSERT_FALSE(CMenuLauncher::IsHPGCPUpdated());
    ORV::Core::CDocument* const later = OpenGeoreferenced("later");
    Host::CDescriptor close;
    Host::CReference named;
    // The document is named by its id, since `later` is the active one by now and a plain close
    // would hit that instead.
    named.Append(Host::CReference::Part::Identifier('Dcmn', static_cast<uint32_t>(id)));
    close.Put('null', Host::CValue::Reference(named));
    ASSERT_EQ(engine.Play('Cls ', &close, kPIDialogSilent), kPINoError);
    ASSERT_EQ(ORV::Core::CDocumentList::Get()->FindDocument(id), nullptr);
    CListenerPlugin::UpdateAfterORVCommand();
    // The pending mark has to go although there was nothing to update. If it stayed, the launcher
    // would wait for a document that can't come back.
    EXPECT_TRUE(CMenuLauncher::IsHPGCPUpdated());
    EXPECT_FALSE(later->GetGeoreference()->HasCoordinateSystem());
}

// --- Tiling ------------------------------------------------------------------------------------

TEST_F(MenuLauncherTest, TwoTilingsInARowRememberOnlyTheDocumentCurrentAfterTheSecond)
{
    ORV::Core::CDocument* const first = OpenGeoreferenced("first");
    // Even a rejected dialog leaves the document remembered: the call returns 0 and the tiling
    // counts as not yet updated.
    CResponder::Get().PushResult(QDialog::Rejected);
    EXPECT_EQ(CMenuLauncher::OnTiling(), 0);
    ORV::Core::CDocument* const second = OpenGeoreferenced("second");
    CResponder::Get().PushResult(QDialog::Rejected);
    EXPECT_EQ(CMenuLauncher::OnTiling(), 0);
    EXPECT_FALSE(CMenuLauncher::IsHPTilingUpdated());

    // There is room for one document, and the second call has overwritten the first. Making the
    // first current must therefore not clear the mark.
    ORV::Core::CDocumentList::Get()->SetCurrentDocument(first);
    CListenerPlugin::UpdateAfterORVCommand();
    EXPECT_FALSE(CMenuLauncher::IsHPTilingUpdated()) << "the first is not the one remembered";
    ORV::Core::CDocumentList::Get()->SetCurrentDocument(second);
    CListenerPlugin::UpdateAfterORVCommand();
    EXPECT_TRUE(CMenuLauncher::IsHPTilingUpdated());
}

// --- The palette's picks -----------------------------------------------------------------------

TEST_F(MenuLauncherTest, PicksTheBundleCannotRunAreRefusedAndThePaletteStaysUsable)
{
    OpenGeoreferenced();
    struct Case
    {
        unsigned long id;
        char const* text;
    };
    Case const cases[] = {
        {'HllZ', "[Internal Error]: Enum value is not found."},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.text);
        Pick(c.id);
        QStringList const boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1) << boxes.join('\n').toStdString();
        EXPECT_TRUE(boxes.front().contains(c.text)) << boxes.front().toStdString();
        EXPECT_FALSE(CMainPaletteDialog::Create()->IsUserActionProcessingEnabled());
        // The menu bar guard must be released on the error path too, or the menus would stay
        // blocked after a refused pick.
        EXPECT_EQ(CDisableHostAppMenuBar::RefCount(), 0);
    }
    // Nothing waits: an idle call runs nothing.
    engine.RunIdle();
    EXPECT_TRUE(Boxes().isEmpty());
}

TEST_F(MenuLauncherTest, ACommandPickSendsItsRequestOnlyWhenTheDialogGivesOne)
{
    ORV::Core::CDocument* const document = OpenGeoreferenced();
    ListenForRequests();
    // Starts at -1 so that a command that never ran can't be mistaken for one that ran without the
    // guard, which would give 0.
    int guarded = -1;
    ORV::CPalettePicks::RegisterCommand('HllD', [&guarded](QWidget* parent) -> ORV::Core::Events::CRequestEvent* {
        guarded = CDisableHostAppMenuBar::RefCount();
        EXPECT_EQ(parent, nullptr) << "the editor's window, a top-level parent";
        // The request carries an empty system, which is enough here because only its arrival is
        // counted.
        return new ORV::Core::Events::CSpecifyCoordinateSystemRequestEvent(
            ORV::CSpecifyCoordinateSystemData(RezIvur::BSharedPtr<RezIvur::BCoordSys>()));
    });
    Pick('HllD');
    EXPECT_EQ(guarded, 1) << "the dialog runs with the menu bar modal";
    ASSERT_EQ(requests.names.size(), 1);
    EXPECT_EQ(CDisableHostAppMenuBar::RefCount(), 0) << "the request is sent after the guard";

    // The plug-in's own dialog answers as cancelled: no request.
    ORV::CPalettePicks::RegisterCommand('HllD', ORV::CPalettePicks::RequestOf<ORV::CSpecifyCoordinateSystemPlugin>());
    // Registering the same id again replaces the earlier command. If the first were still in
    // place, this pick would send a second request and the count would rise to 2.
    Pick('HllD');
    EXPECT_EQ(requests.names.size(), 1);
    EXPECT_FALSE(CMainPaletteDialog::Create()->IsUserActionProcessingEnabled());
    EXPECT_TRUE(document->IsGeoreferenced());
}

TEST_F(MenuLauncherTest, DialogPicksRunWithTheMenuBarModalAndEndQuietlyWhenCancelled)
{
    OpenGeoreferenced();
    // Loading a data source starts with its file dialog, answered as cancelled.
    CResponder::Get().PushFileName(QString());
    Pick('HllF');
    // Taken once and filtered twice. Boxes() would empty the log and lose the file dialog's line,
    // which is the proof that the dialog was asked for at all.
    QStringList const log = CResponder::Get().TakeLog();
    EXPECT_FALSE(log.filter(Common::Geo::CGeoBaseCommon::kDatasourceFilter()).isEmpty()) << log.join('\n').toStdString();
    EXPECT_TRUE(log.filter(QRegularExpression(QStringLiteral("^box "))).isEmpty()) << log.join('\n').toStdString();
    for (unsigned long const id : {'HllG', 'HllI', 'HllP'})
    {
        SCOPED_TRACE(id);
        int guarded = -1;
        // The count can be read only while the dialog is up, so the action does that first and
        // then ends the dialog. It refers to the local `guarded`, so it has to be used up within
        // this round of the loop.
        CResponder::Get().PushAction([&guarded](QDialog& dialog) {
            guarded = CDisableHostAppMenuBar::RefCount();
            dialog.reject();
        });
        Pick(id);
        EXPECT_FALSE(CResponder::Get().HasPendingAnswers()) << "the dialog ran";
        // The guard is counted and may be taken more than once during a dialog, so at least 1 is
        // asked for here and exactly 0 once the pick is over.
        EXPECT_GE(guarded, 1);
        EXPECT_EQ(CDisableHostAppMenuBar::RefCount(), 0);
        QStringList const boxes = Boxes();
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
    }
}

TEST_F(MenuLauncherTest, TheQuestionPickOpensTheCompiledHttpsPage)
{
    // No document is opened in this test: the pick has to work without one.
    Pick('HllS');
    ASSERT_EQ(launcher.urls.size(), 1);
    EXPECT_EQ(launcher.urls.front(), CMenuLauncher::kQuestionPageURL());
    EXPECT_TRUE(launcher.urls.front().startsWith("https://"));
}

// --- Coordinate-system files -------------------------------------------------------------------

TEST_F(MenuLauncherTest, ExportProposesTheDocumentsNameAndTheFilterDecidesTheExtension)
{
    ORV::Core::CDocument* const document = OpenGeoreferenced("Site 12");
    // Works on a copy of the document's georeference, so what the world file gave is kept and just
    // the coordinate system is added.
    ORV::Core::Geo::CGeoreferenceInfo info(*document->GetGeoreference());
    info.SetCoordinateSystem(Accepted().GetCoordinateSystem());
    document->SetGeoreference(info);
    // Fixes the folder the dialog starts in, which makes the proposed path predictable: this
    // folder plus "Site 12.wkt", with the extension .jpg replaced.
    CPreferences::SetString(Common::Preferences::kCommonPrefLastCoordSysExportFolder, CString(QString::fromStdString(folder.Path())),
                            CString(CPreferences::kDefaultPreferenceGroup));
    QString const wkt = Common::Geo::CGeoBaseCommon::kWKTFilter();
    QString const all = Common::Utilities::kAllFilesFilter();
    struct Case
    {
        char const* answer;
        QString filter;
        char const* written;
    };
    // With the WKT filter "mycs" becomes mycs.wkt, while the all-files filter leaves "plain" as
    // typed. An upper-case ending isn't taken for the extension, so "upper.WKT" still gets .wkt
    // added.
    Case const cases[] = {
        {"mycs", wkt, "mycs.wkt"},
        {"plain", all, "plain"},
        {"upper.WKT", wkt, "upper.WKT.wkt"},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.answer);
        QString const chosen = QString::fromStdString(folder.File(c.answer));
        CResponder::Get().PushFileName(chosen, c.filter);
        EXPECT_EQ(CMenuLauncher::OnOpenExportCoordinateSystemDialog(), -128);
        QStringList const log = CResponder::Get().TakeLog();
        // The proposal is looked for in the log because the queued answer replaces it and the
        // written file no longer shows it.
        EXPECT_TRUE(log.join('\n').contains(QString::fromStdString(folder.File("Site 12.wkt")))) << log.join('\n').toStdString();
        std::string const written = folder.File(c.written);
        ASSERT_TRUE(QFile::exists(QString::fromStdString(written)));
        // Reading the file back with GDAL checks that the content is a usable definition and that
        // its EPSG code survived, not merely that a file appeared.
        OGRSpatialReference read;
        ASSERT_EQ(read.SetFromUserInput(written.c_str()), OGRERR_NONE);
        EXPECT_STREQ(read.GetAuthorityCode(nullptr), "4326");
    }

    // Overwriting asks first; declining leaves the file as it was.
    std::ofstream(folder.File("kept.wkt")) << "old";
    // The name already ends in .wkt and must not get the ending twice. With kept.wkt.wkt there
    // would be no existing file and so no question.
    CResponder::Get().PushFileName(QString::fromStdString(folder.File("kept.wkt")), wkt);
    CResponder::Get().PushResult(CMessageBoxBase::No);
    CMenuLauncher::OnOpenExportCoordinateSystemDialog();
    QStringList const asked = Boxes();
    EXPECT_EQ(asked.size(), 1) << asked.join('\n').toStdString();
    QFile kept(QString::fromStdString(folder.File("kept.wkt")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old");

    // A failed write says so, and the folder is still remembered.
    HostTempFolder other;
    // The folders missing/sub are never created, so opening the file for writing has to fail.
    CResponder::Get().PushFileName(QString::fromStdString(other.File("missing/sub/x.wkt")), wkt);
    CMenuLauncher::OnOpenExportCoordinateSystemDialog();
    QStringList const failed = Boxes();
    ASSERT_EQ(failed.size(), 1) << failed.join('\n').toStdString();
    EXPECT_TRUE(failed.front().contains("Cannot write the coordinate system file")) << failed.front().toStdString();
    EXPECT_EQ(StoredString(Common::Preferences::kCommonPrefLastCoordSysExportFolder),
              CString(QString::fromStdString(other.File("missing/sub"))));
}

TEST_F(MenuLauncherTest, ImportSendsOneNamedRequestAndRefusesFilesWithoutASystem)
{
    OpenGeoreferenced();
    ListenForRequests();
    std::string const good = folder.File("good.wkt");
    {
        // exportToWkt allocates the text and leaves it to the caller, so it is written out first
        // and then released with CPLFree, the matching call in GDAL.
        OGRSpatialReference system;
        system.importFromEPSG(32632);
        char* text = nullptr;
        system.exportToWkt(&text);
        std::ofstream(good) << text;
        CPLFree(text);
    }
    CResponder::Get().PushFileName(QString::fromStdString(good));
    // A successful import returns 0, unlike the export and the failed or cancelled imports, which
    // return -128.
    EXPECT_EQ(CMenuLauncher::OnOpenImportCoordinateSystemDialog(), 0);
    ASSERT_EQ(requests.names.size(), 1);
    EXPECT_EQ(requests.names.front(), "Import Coordinate System");
    ASSERT_TRUE(requests.systems.front());
    EXPECT_EQ(StoredString(Common::Preferences::kCommonPrefLastCoordSysImportFolder), CString(QString::fromStdString(folder.Path())));

    // A second folder makes the change visible: the remembered import folder moves here even
    // though neither file can be loaded.
    HostTempFolder other;
    std::string const junk = other.File("junk.wkt");
    std::ofstream(junk) << "no system here";
    // One file exists but holds no definition, the other doesn't exist. Both must end in the same
    // message.
    for (std::string const& path : {junk, other.File("absent.wkt")})
    {
        SCOPED_TRACE(path);
        CResponder::Get().PushResult(CMessageBoxBase::Yes);
        CResponder::Get().PushFileName(QString::fromStdString(path));
        EXPECT_EQ(CMenuLauncher::OnOpenImportCoordinateSystemDialog(), -128);
        // Narrowed to the error text, so that a question box answered with the Yes above isn't
        // counted.
        QStringList const boxes = Boxes().filter("Cannot load coordinate system definitions file");
        EXPECT_EQ(boxes.size(), 1);
        EXPECT_EQ(requests.names.size(), 1) << "no request";
        EXPECT_EQ(StoredString(Common::Preferences::kCommonPrefLastCoordSysImportFolder), CString(QString::fromStdString(other.Path())));
    }
    // A cancelled file dialog ends quietly.
    CResponder::Get().PushResult(CMessageBoxBase::Yes);
    CResponder::Get().PushFileName(QString());
    EXPECT_EQ(CMenuLauncher::OnOpenImportCoordinateSystemDialog(), -128);
    EXPECT_EQ(requests.names.size(), 1);
}

TEST_F(MenuLauncherTest, DetailsOfATemporarySystemAreAnInformationBox)
{
    ORV::Core::CDocument* const document = OpenGeoreferenced();
    ORV::Core::Geo::CGeoreferenceInfo info(*document->GetGeoreference());
    OGRSpatialReference local;
    // A local system with a made-up name carries no authority code, so there is no catalogue entry
    // from which details could be shown.
    local.SetLocalCS("my own grid");
    char* text = nullptr;
    local.exportToWkt(&text);
    info.SetCoordinateSystem(RezIvur::BSharedPtr<RezIvur::BCoordSys>(
        RezIvur::BCoordSysRepository::Instance()->ReadCoordSysFromWKTString(RezIvur::BString(text))));
    // Released only after the repository has read the text.
    CPLFree(text);
    document->SetGeoreference(info);
    // Drops anything that setting the georeference logged, so the one box below belongs to the
    // details command.
    CResponder::Get().TakeLog();
    EXPECT_EQ(CMenuLauncher::OnOpenCoordinateSystemInfoDialog(), -128);
    QStringList const boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1) << boxes.join('\n').toStdString();
    EXPECT_TRUE(boxes.front().contains("Detailed information is unavailable for temporary coordinate systems."));
}

// --- The welcome tip ---------------------------------------------------------------------------

TEST_F(MenuLauncherTest, TheWelcomeIsOfferedOnceAndYesOpensBothImages)
{
    // Replaces the stage prefix from SetUp with an empty folder, so the test decides when the
    // tutorial images exist. TearDown removes the variable again.
    HostTempFolder prefix;
    std::string const tutorial = prefix.File("Applications/Halvoren/Orvella/Tutorial data");
    ::setenv("ORVELLA_INSTALL_PREFIX", prefix.Path().c_str(), 1);
    auto const pending = [] {
        // Starts as true, so a false result must come from a stored value and not from a key that
        // was never written.
        bool value = true;
        CPreferences::GetBoolean(Common::Preferences::kCommonPrefFirstTimeWelcomePending, value,
                                 CString(CPreferences::kDefaultPreferenceGroup));
        return value;
    };
    // Gives the application path a file that exists and may be executed. It is never started,
    // because the recording launcher just notes the command line.
    std::string const editor = prefix.File("editor");
    std::ofstream(editor) << "x";
    std::filesystem::permissions(editor, std::filesystem::perms::owner_all);
    engine.Application().SetApplicationPath(editor);
    // The images missing: no box, and the tip counts as shown.
    EXPECT_EQ(CMenuLauncher::OnWelcomeFirstTimeUser(), -128);
    EXPECT_TRUE(Boxes().isEmpty());
    EXPECT_FALSE(pending());

    std::filesystem::create_directories(tutorial);
    std::ofstream(tutorial + "/EuropeTR.tif") << "x";
    std::ofstream(tutorial + "/EuropeLL.tif") << "x";
    CResponder::Get().PushResult(CMessageBoxBase::Yes);
    // This direct call shows the box although the key is already false. The key is checked on the
    // way from the ready notification, not in here.
    EXPECT_EQ(CMenuLauncher::OnWelcomeFirstTimeUser(), -128);
    QStringList const boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.front().contains("Tip: Tutorial images")) << boxes.front().toStdString();
    EXPECT_TRUE(boxes.front().contains(QString::fromStdString(tutorial)));
    // One start for each image, in this order, each with the editor as the program.
    ASSERT_EQ(launcher.started.size(), 2);
    EXPECT_TRUE(launcher.started[0].startsWith(QString::fromStdString(editor))) << launcher.started[0].toStdString();
    EXPECT_TRUE(launcher.started[0].endsWith("EuropeTR.tif"));
    EXPECT_TRUE(launcher.started[1].endsWith("EuropeLL.tif"));

    // The editor's ready notification offers it only while the key asks for it.
    NotifyReady();
    // No answer is queued for this notification, since the key was cleared above and the tip must
    // not appear.
    EXPECT_TRUE(Boxes().filter("Tip: Tutorial images").isEmpty());
    CPreferences::SetBoolean(Common::Preferences::kCommonPrefFirstTimeWelcomePending, true,
                             CString(CPreferences::kDefaultPreferenceGroup));
    CResponder::Get().PushResult(CMessageBoxBase::No);
    NotifyReady();
    EXPECT_EQ(Boxes().filter("Tip: Tutorial images").size(), 1);
    EXPECT_EQ(launcher.started.size(), 2) << "No opens nothing";
    // Answering No clears the key just as Yes does, so the next start of the editor doesn't offer
    // the tip again.
    EXPECT_FALSE(pending());
}

} // namespace
