// The product's command plug-ins inside the editor: the "Do It" road from a recorded step or the
// dialog to the request, what is handed back for recording, the failures the user sees, the script
// data the records are read from, and commands run as one named History state.

#include "../Host/HostTempFolder.h"
#include "Common/Code/GUI/CMessageBox.h"
#include "Common/Code/GUI/CResponder.h"
#include "Common/Code/General/CException.h"
#include "Core/General/CDocumentList.h"
#include "Core/General/CGeoreferenceFile.h"
#include "Core/General/CScriptData.h"
#include "Core/General/CScriptablePlugin.h"
#include "Host/Documents/CDocumentEvents.h"
#include "Host/Documents/CHostDocuments.h"
#include "Host/Editor/CHostEditor.h"
#include "Host/Engine/CDescriptor.h"
#include "Host/Suites/CPluginCalls.h"
#include "Platform/Photoshop/PICodes.h"
#include "Plugins/General/CCommandFilter.h"
#include "Plugins/General/CListenerPlugin.h"
#include "Plugins/General/CPluginEntry.h"
#include "Plugins/ConvertToGeoTiff/CConvertToGeoTiffPlugin.h"
#include "Plugins/SpecifyCoordinateSystem/CSpecifyCoordinateSystemPlugin.h"
#include "tests/Plugins/ProductStringIds.h"

#include <gdal_priv.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using Common::CString;
using Common::CVariant;
using Common::GUI::CResponder;
using ORV::CConvertToGeoTiffPlugin;
using ORV::CListenerPlugin;
using ORV::CSpecifyCoordinateSystemPlugin;
using ORV::Core::CScriptData;

// Gives each plug-in class a plain function with the entry signature, so that its address can be
// registered with the engine and DoIt() can call it directly.
template <class Plugin> PIResult Entry(char const* caller, char const* selector, void* message)
{
    return ORV::CPluginEntry<Plugin>::Automation(caller, selector, message);
}

// A scriptable command whose work the test chooses.
class CWorker : public ORV::Core::CScriptablePlugin
{
public:
    // Neither factory makes a request, because the tests start the worker through its History
    // calls, which reach Execute() without one.
    ORV::Core::Events::CRequestEvent* CreateEventFromScript(CScriptData const&) override { return nullptr; }
    ORV::Core::Events::CRequestEvent* CreateEventFromGUI(QWidget*, ORV::Core::CPluginData const*) override
    {
        return nullptr;
    }
    void Execute() override
    {
        // Counted before the throw, so a failed run counts too.
        ++runs;
        if (fail)
            throw Common::CException(CString("The crop rectangle is outside the image."),
                                     Common::CException::eNormal, CEXCEPTION_LOCATION);
    }
    bool fail = false;
    int runs = 0;
};

// Holds an editor with the listener started and both commands registered. The helpers open a
// georeferenced document, run a command as an action step or from the menu, and collect the
// message boxes it showed.
class CommandPluginsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::setenv("ORVELLA_INSTALL_PREFIX", ORVELLA_STAGE_PREFIX, 1);
        // The responder is shared by all tests, so answers and log entries left by an earlier one
        // are dropped before anything starts.
        CResponder::Get().Reset();
        ProductStringIds::Add(engine.StringIds());
        Host::CPluginCalls::AddAutomationPlugin(engine, "ConvertToGeoTiff", kBundle, 'ACGT',
                                                &Entry<CConvertToGeoTiffPlugin>);
        Host::CPluginCalls::AddAutomationPlugin(engine, "SpecifyCoordinateSystem", kBundle, 'ASCS',
                                                &Entry<CSpecifyCoordinateSystemPlugin>);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // listener that did not start.
        ASSERT_EQ(StartListener(kSPInterfaceStartupSelector), 0);
        // Drops what the startup logged, so that a test reads its own entries.
        CResponder::Get().TakeLog();
    }

    void TearDown() override
    {
        // TearDown also runs after a SetUp that failed, so shutdown is sent only to a listener
        // that exists and was started.
        if (CListenerPlugin::Exists() && CListenerPlugin::Get()->IsStarted())
            StartListener(kSPInterfaceShutdownSelector);
        // The listener goes while the engine is still there: the fixture's members are destroyed
        // after TearDown.
        CListenerPlugin::Destroy();
        ::unsetenv("ORVELLA_INSTALL_PREFIX");
        CResponder::Get().Reset();
    }

    // Serves shutdown as well as startup, as the selector decides. The message lives in this stack
    // frame and is valid only for the length of the call.
    int32_t StartListener(char const* selector)
    {
        PSActionsPlugInMessage message{{0, listener, nullptr, engine.BasicSuite()}, nullptr};
        return ORV::CPluginEntry<CListenerPlugin>::Call(
            engine.BasicSuite(),
            [&](CListenerPlugin& plugin) { return plugin.Enter(kSPInterfaceCaller, selector, &message); });
    }

    // A 100 x 50 JPEG with a world file of pixel size 2 at (1000, 5000), the product's current document.
    ORV::Core::CDocument* OpenGeoreferenced(std::string const& name = "area",
                                            std::string const& rotation = "0.0")
    {
        // The world file has to carry the image's name and lie next to it, because
        // LocateGeoreferencing() is given no path of its own.
        std::string const image = folder.File(name + ".jpg");
        // One character is enough, as the pixels come from the blank content below. Each stream is
        // a temporary that closes at the end of its statement, so both files are complete before
        // the document opens.
        std::ofstream(image) << "x";
        // The lines are the x scale, the two rotation terms, the y scale, and the centre of the
        // top left pixel. With pixels of 2 units that centre lies 1 unit in from the corner, so
        // (1001, 4999) puts the corner at (1000, 5000).
        std::ofstream(folder.File(name + ".jgw")) << "2.0\n"
                                                  << rotation << "\n"
                                                  << rotation << "\n-2.0\n1001.0\n4999.0\n";
        Host::CHostDocument record;
        record.title = name + ".jpg";
        record.path = image;
        record.format = "JPEG";
        // The editor's document comes first, because its id is what ties the product's document to
        // it.
        int32_t const id = Host::CDocumentEvents::OpenDocument(
            engine, record, Host::CDocumentContent::Blank(100, 50, 72, Host::CHostDocument::kModeRGB, 8),
            "Open");
        ORV::Core::CDocumentList* const list = ORV::Core::CDocumentList::Get();
        ORV::Core::CDocument* const document = list->AddDocument(id);
        // The commands work on the current document, so opening a second one in a test redirects
        // the steps played after it.
        list->SetCurrentDocument(document);
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and this
        // function returns the document.
        EXPECT_TRUE(document->LocateGeoreferencing());
        // Opening may log entries of its own; they are dropped so that a test counts only what its
        // command showed.
        CResponder::Get().TakeLog();
        return document;
    }

    // Plays the command's event as an action step: the result and the descriptor handed back.
    PIResult Play(PIFourCC event, Host::CDescriptor const& descriptor, int32_t options,
                  std::optional<Host::CDescriptor>* recorded = nullptr)
    {
        // Takes the descriptor when the caller does not ask for it, so the engine is always given
        // somewhere to put it.
        std::optional<Host::CDescriptor> result;
        PIResult const code = engine.Play(event, &descriptor, options, recorded ? recorded : &result);
        return code;
    }

    // A "Do It" straight from the menu: no play, the parameters as the test gives them.
    template <class Plugin = CConvertToGeoTiffPlugin> int32_t DoIt(PIActionParameters& parameters)
    {
        // The plug-in reference is the same for each command; the template argument alone decides
        // whose code runs.
        PSActionsPlugInMessage message{{0, convert, nullptr, engine.BasicSuite()}, &parameters};
        return Entry<Plugin>(kPSPhotoshopCaller, kPSDoItSelector, &message);
    }

    // Builds the shortest step the convert command can run from: the destination path under DFPh
    // and nothing else.
    static Host::CDescriptor Destination(std::string const& path)
    {
        Host::CDescriptor descriptor;
        descriptor.Put('DFPh', Host::CValue::Text(path));
        return descriptor;
    }

    // Takes the whole log and keeps the lines that start with box and a quoted title. Taking
    // empties the log, so a second call gives only later boxes, and dialog entries are gone for
    // any check that follows.
    static QStringList Boxes()
    {
        QStringList boxes =
            CResponder::Get().TakeLog().filter(QRegularExpression(QStringLiteral("^box \"[^\"]*\": ")));
        // Line breaks become spaces, so that a test can look for a message as one run of text.
        for (QString& box : boxes)
            box.replace('\n', ' ');
        return boxes;
    }

    // A step without the key gives an empty string, which fails the comparison instead of reading
    // through null.
    static std::string RecordedPath(Host::CDescriptor const& descriptor)
    {
        Host::CValue const* value = descriptor.Find('DFPh');
        return value ? value->GetText() : std::string();
    }

    static constexpr char const* kBundle =
        ORVELLA_STAGE_PREFIX "/Applications/Halvoren/Orvella/Orvella Plug-in/Orvella.plugin";
    // Has to be declared before the two plug-in handles, since members are initialised in order
    // and both handles come from it.
    Host::CHostEditor engine;
    SPPlugin* listener = engine.AddPlugin("Listener", kBundle);
    // Used for the direct calls of DoIt(); played steps go to the plug-ins that SetUp registers.
    SPPlugin* convert = engine.AddPlugin("ConvertToGeoTiff (menu)", kBundle);
    HostTempFolder folder;
};

// --- Script data -------------------------------------------------------------------------------

TEST_F(CommandPluginsTest, ScriptDataKeepsPlainValuesAndLeavesTheRestOut)
{
    EXPECT_TRUE(CScriptData(nullptr).IsEmpty());
    // Starts with a valid 5 to show that a failed lookup clears the value instead of leaving the
    // old one in place.
    CVariant value(5);
    EXPECT_FALSE(CScriptData(nullptr).FindByKey('DFPh', value));
    EXPECT_FALSE(value.isValid());
    EXPECT_TRUE(CScriptData(nullptr).GetCommand().isEmpty());

    // One key for each kind of value. The first five are plain and come through; the unit and
    // object values do not.
    Host::CDescriptor descriptor;
    descriptor.Put('Txt ', Host::CValue::Text("Zürich"));
    descriptor.Put('Dbl ', Host::CValue::Float(2.5));
    descriptor.Put('Int ', Host::CValue::Integer(-7));
    descriptor.Put('Bool', Host::CValue::Boolean(true));
    descriptor.Put('Enum', Host::CValue::Enumerated('Ordn', 'Trgt'));
    descriptor.Put('Unit', Host::CValue::UnitFloat('#Pxl', 3.0));
    descriptor.Put('Objc', Host::CValue::Object('Rctn', Host::CDescriptor{}));
    _ADsc* const handle = engine.NewDescriptor(descriptor);
    CScriptData const data(handle);
    // Freed before the lookups, which shows that CScriptData takes its values at construction and
    // does not go back to the handle.
    engine.FreeDescriptor(handle);

    struct Case
    {
        PIFourCC key;
        QVariant expected;
    };
    // A boolean comes back as the number 1, and an enumerated value as its value code Trgt with
    // the type Ordn dropped.
    for (Case const& c : {Case{'Txt ', QString::fromUtf8("Zürich")}, Case{'Dbl ', 2.5}, Case{'Int ', -7},
                          Case{'Bool', 1}, Case{'Enum', int('Trgt')}})
    {
        ASSERT_TRUE(data.FindByKey(c.key, value)) << c.key;
        EXPECT_EQ(QVariant(value), c.expected) << c.key;
    }
    // The last lookup left a valid value behind, so the first pass also shows that a key left out
    // clears it.
    for (PIFourCC const key : {PIFourCC('Unit'), PIFourCC('Objc')})
    {
        EXPECT_FALSE(data.FindByKey(key, value)) << key;
        EXPECT_FALSE(value.isValid());
    }
}

TEST_F(CommandPluginsTest, ScriptDataGivesTheCommandAsText)
{
    // The key is no literal code: the engine hands out an id for the string, and GetCommand()
    // finds the value under that id.
    PIFourCC const command = engine.StringIds().Add("ORV Command");
    // A command stored as a number is given as its decimal text, so 42 reads as "42".
    for (auto const& [stored, expected] :
         {std::pair{Host::CValue::Text("ConvertToGeoTiff"), std::string("ConvertToGeoTiff")},
          std::pair{Host::CValue::Integer(42), std::string("42")}})
    {
        Host::CDescriptor descriptor;
        descriptor.Put(command, stored);
        _ADsc* const handle = engine.NewDescriptor(descriptor);
        EXPECT_EQ(CScriptData(handle).GetCommand().toStdString(), expected);
        engine.FreeDescriptor(handle);
    }
}

// --- Named History states -----------------------------------------------------------------------

TEST_F(CommandPluginsTest, AHistoryEntryIsOneNamedStateAroundNoChange)
{
    ORV::Core::CDocument* const document = OpenGeoreferenced();
    CWorker worker;
    // Opening the document may leave states of its own, so the test counts from here and not from
    // zero.
    std::size_t const before = engine.Documents().Find(document->GetID())->history.States().size();
    EXPECT_TRUE(worker.AddHistoryPaletteEntry(CString("Named Step")));
    auto const& states = engine.Documents().Find(document->GetID())->history.States();
    // Fatal, so that back() is not called on an empty list.
    ASSERT_EQ(states.size(), before + 1);
    EXPECT_EQ(states.back().name, "Named Step");
    EXPECT_EQ(worker.runs, 1);
    EXPECT_TRUE(Boxes().isEmpty());
}

TEST_F(CommandPluginsTest, AFailedStepIsReportedOnceAfterTheEditorsCall)
{
    ORV::Core::CDocument* const document = OpenGeoreferenced();
    CWorker worker;
    worker.fail = true;
    std::size_t const before = engine.Documents().Find(document->GetID())->history.States().size();
    // The worker throws inside the editor's call. ExecuteEx() answers false, and the message of
    // the exception reaches the user through the one box checked below.
    EXPECT_FALSE(worker.ExecuteEx(CString("GeoCrop")));
    QStringList const boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1) << boxes.join('\n').toStdString();
    EXPECT_TRUE(boxes.front().contains("The crop rectangle is outside the image."))
        << boxes.front().toStdString();
    // A failed step must not leave its name in the History either.
    EXPECT_EQ(engine.Documents().Find(document->GetID())->history.States().size(), before);
    // Called directly with the worker still failing, the callback turns the exception into -128,
    // the platform's code for a cancelled operation. It shows no box itself, which is why the
    // report above comes once.
    EXPECT_EQ(CWorker::SuspendHistoryCallback(&worker), -128) << "the callback itself still lets nothing out";
    EXPECT_TRUE(Boxes().isEmpty());
}

// --- Convert to GeoTIFF --------------------------------------------------------------------------

TEST_F(CommandPluginsTest, AReplayedStepRunsWithoutADialogAndIsRecordedAgain)
{
    OpenGeoreferenced();
    std::string const tiff = folder.File("out.tif");
    // An optional tells a step handed back apart from none at all, which an empty descriptor could
    // not do.
    std::optional<Host::CDescriptor> recorded;
    ASSERT_EQ(Play('ACGT', Destination(tiff), kPIDialogSilent, &recorded), kPINoError)
        << Boxes().join('\n').toStdString();
    ASSERT_TRUE(recorded.has_value());
    EXPECT_EQ(RecordedPath(*recorded), tiff);
    // The Boxes() in the failure message above runs only when that assertion fails, so the log is
    // still whole here and a dialog would be found in it.
    EXPECT_TRUE(CResponder::Get().TakeLog().filter("dialog").isEmpty());

    // GDAL can open a file only after its drivers have been registered.
    GDALAllRegister();
    GDALDatasetH const dataset = GDALOpen(tiff.c_str(), GA_ReadOnly);
    ASSERT_NE(dataset, nullptr);
    double transform[6] = {};
    EXPECT_EQ(GDALGetGeoTransform(dataset, transform), CE_None);
    GDALClose(dataset);
    // GDAL gives the outer corner of the top left pixel, not its centre, so the world file's
    // (1001, 4999) comes back as 1000 and 5000. Elements 1 and 5 are the pixel sizes, with y
    // running downwards.
    EXPECT_DOUBLE_EQ(transform[0], 1000.0);
    EXPECT_DOUBLE_EQ(transform[1], 2.0);
    EXPECT_DOUBLE_EQ(transform[3], 5000.0);
    EXPECT_DOUBLE_EQ(transform[5], -2.0);
}

TEST_F(CommandPluginsTest, ADialogPlayOpensOnTheRecordedPathAndACancelLeavesTheStep)
{
    OpenGeoreferenced();
    std::string const tiff = folder.File("asked.tif");
    // An empty file name plays the user's cancel in the file dialog.
    CResponder::Get().PushFileName(QString());
    std::optional<Host::CDescriptor> recorded;
    EXPECT_EQ(Play('ACGT', Destination(tiff), kPIDialogDisplay, &recorded), -128);
    QStringList const log = CResponder::Get().TakeLog();
    // The log names the path the dialog opened with, which shows that it came from the recorded
    // step.
    EXPECT_TRUE(log.join('\n').contains(QString::fromStdString(tiff))) << log.join('\n').toStdString();
    // Nothing is handed back after a cancel, so the editor has no new step to put in place of the
    // old one.
    EXPECT_FALSE(recorded.has_value());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(tiff)));
}

TEST_F(CommandPluginsTest, TheMenuCommandAsksForThePathAndHandsANewStepBack)
{
    OpenGeoreferenced();
    std::string const tiff = folder.File("menu.tif");
    // A descriptor outside a play is no record: the dialog starts from the document's own name.
    _ADsc* const stale = engine.NewDescriptor(Destination(folder.File("stale.tif")));
    // recordInfo starts at 3, so finding 0 afterwards shows that the command wrote it.
    PIActionParameters parameters{1, 3, stale};
    CResponder::Get().PushFileName(QString::fromStdString(tiff));
    EXPECT_EQ(DoIt(parameters), 0) << Boxes().join('\n').toStdString();
    QStringList const log = CResponder::Get().TakeLog();
    // The dialog would have logged the stale name had the command taken the descriptor for a
    // recorded step.
    EXPECT_FALSE(log.join('\n').contains("stale.tif")) << log.join('\n').toStdString();
    EXPECT_EQ(parameters.recordInfo, 0);
    ASSERT_NE(parameters.descriptor, nullptr);
    // The command has put a descriptor of its own into the parameters. The caller has to free it,
    // which happens below once its content has been copied.
    Host::CDescriptor const* handedBack = engine.FindDescriptor(parameters.descriptor);
    ASSERT_NE(handedBack, nullptr);
    EXPECT_EQ(RecordedPath(*handedBack), tiff);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(tiff)));

    // Replaying what was recorded records the same step.
    OpenGeoreferenced("again");
    // The second document is needed because converting makes the first a GeoTIFF, which the
    // command refuses to convert again.
    std::string const replayedPath = folder.File("again.tif");
    // Copied before the free, because handedBack points at the descriptor the engine holds. Only
    // the path is changed, so the rest of the step is replayed as recorded.
    Host::CDescriptor replayed = *handedBack;
    replayed.Put('DFPh', Host::CValue::Text(replayedPath));
    engine.FreeDescriptor(parameters.descriptor);
    std::optional<Host::CDescriptor> recorded;
    ASSERT_EQ(Play('ACGT', replayed, kPIDialogSilent, &recorded), kPINoError);
    // Comparing the full text covers each key and its type, not just the path.
    EXPECT_EQ(recorded->ToText(), replayed.ToText());
}

TEST_F(CommandPluginsTest, FailuresAreShownAsTheCommandsWarning)
{
    struct Case
    {
        char const* name;
        bool open;
        std::string destination;
        char const* text;
    };
    Case const cases[] = {
        {"no document", false, "out.tif",
         "Failed to execute command. You must have at least one open document. The command Convert To "
         "GeoTIFF has been aborted."},
        {"missing folder", true, "gone/out.tif",
         "Failed to execute command. Destination path does not exist. The command Convert To GeoTIFF has "
         "been aborted."},
    };
    // The order matters: the first case needs an editor without documents, and the document opened
    // for the second stays open.
    for (Case const& c : cases)
    {
        if (c.open)
            OpenGeoreferenced();
        std::optional<Host::CDescriptor> recorded;
        // The folder gone is not created, so the second case fails on its path although a document
        // is open.
        EXPECT_EQ(Play('ACGT', Destination(folder.File(c.destination)), kPIDialogSilent, &recorded), -128)
            << c.name;
        // One box carries the opening sentence, the reason and the name of the aborted command,
        // which the expected text checks as a single run.
        QStringList const boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1) << c.name;
        EXPECT_TRUE(boxes.front().contains(c.text)) << c.name << ": " << boxes.front().toStdString();
        EXPECT_FALSE(recorded.has_value()) << c.name;
    }
}

TEST_F(CommandPluginsTest, AGeoTiffIsNotConvertedAgain)
{
    OpenGeoreferenced();
    std::string const tiff = folder.File("first.tif");
    ASSERT_EQ(Play('ACGT', Destination(tiff), kPIDialogSilent), kPINoError);
    // Called only to empty the log, so that the box counted below belongs to the second
    // conversion.
    Boxes();
    // No new document is opened: the first conversion has left the current one a GeoTIFF, and that
    // is what gets refused.
    EXPECT_EQ(Play('ACGT', Destination(folder.File("second.tif")), kPIDialogSilent), -128);
    QStringList const boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.front().contains("The document is already GeoTIFF.")) << boxes.front().toStdString();
}

TEST_F(CommandPluginsTest, ARotatedGeoreferenceIsStoredOnceSoTheLegacyQuestionComesOnce)
{
    // The 0.5 goes on both rotation lines of the world file, so the image is no longer aligned
    // with the axes.
    OpenGeoreferenced("rotated", "0.5");
    std::string const tiff = folder.File("rotated.tif");
    ASSERT_EQ(Play('ACGT', Destination(tiff), kPIDialogSilent), kPINoError);
    // Other boxes may appear as well, so only those with this text are counted. Storing the
    // georeference twice would ask twice.
    QStringList const legacy = Boxes().filter("legacy GeoTIFF readers");
    EXPECT_EQ(legacy.size(), 1) << legacy.join('\n').toStdString();
    ASSERT_TRUE(QFile::exists(QString::fromStdString(tiff)));
}

// --- Specify Coordinate System ------------------------------------------------------------------

TEST_F(CommandPluginsTest, AReplayedCoordinateSystemIsGivenInANamedStateAndRecordedAgain)
{
    ORV::Core::CDocument* const document = OpenGeoreferenced();
    // CSCo holds the code and CSIs its issuer; no name is given.
    Host::CDescriptor step;
    step.Put('CSCo', Host::CValue::Text("WGS84_coordinate_system"));
    step.Put('CSIs', Host::CValue::Text("GC"));
    std::optional<Host::CDescriptor> recorded;
    ASSERT_EQ(Play('ASCS', step, kPIDialogSilent, &recorded), kPINoError) << Boxes().join('\n').toStdString();
    ASSERT_TRUE(document->HasCoordinateSystem());
    EXPECT_EQ(engine.Documents().Find(document->GetID())->history.States().back().name,
              "Specify Coordinate System");
    ASSERT_TRUE(recorded.has_value());
    ASSERT_NE(recorded->Find('CSCo'), nullptr);
    EXPECT_EQ(recorded->Find('CSCo')->GetText(), "WGS84_coordinate_system");
    EXPECT_EQ(recorded->Find('CSIs')->GetText(), "GC");
    // The step had no CSNm, so the command must have filled it in from the system it found.
    ASSERT_NE(recorded->Find('CSNm'), nullptr);
}

// The box keeps its text and names the code asked for on its detail line.
TEST_F(CommandPluginsTest, AnUnknownCoordinateSystemIsRefusedBeforeAnythingChanges)
{
    ORV::Core::CDocument* const document = OpenGeoreferenced();
    struct SCase
    {
        char const* issuer;
        char const* code;
        char const* named;
    };
    // The first case leaves the issuer out, and the box then names GC, which is what a missing
    // CSIs stands for.
    SCase const cases[] = {{nullptr, "No_such_system", "GC:No_such_system"}, {"EPSG", "999999", "EPSG:999999"}};
    for (SCase const& each : cases)
    {
        SCOPED_TRACE(each.named);
        Host::CDescriptor step;
        step.Put('CSCo', Host::CValue::Text(each.code));
        if (each.issuer != nullptr)
            step.Put('CSIs', Host::CValue::Text(each.issuer));
        EXPECT_EQ(Play('ASCS', step, kPIDialogSilent), -128);
        QStringList const boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1);
        // The text before the bar is the message and the part after it is the detail line, built
        // as issuer, colon, code.
        EXPECT_TRUE(boxes.front().contains(QStringLiteral("Cannot locate specified coordinate system in the datasource. The "
                                                          "command Specify Coordinate System has been aborted. | ") +
                                           each.named))
            << boxes.front().toStdString();
        // Both cases share one document, so a refused step that still set a system would show
        // here.
        EXPECT_FALSE(document->HasCoordinateSystem());
    }
}

TEST_F(CommandPluginsTest, TheCoordinateSystemRecordReadsItsKeysAndChecksThem)
{
    ORV::Core::CDocument* const document = OpenGeoreferenced();
    // The document's own id, for the cases in which a document is told to take its system from
    // itself.
    int32_t const self = document->GetID();
    struct Case
    {
        char const* name;
        std::vector<std::pair<PIFourCC, Host::CValue>> keys;
        std::string error; // empty: the record verifies
        // 0 when the record goes by a coordinate system, which is also the result with no keys at
        // all; 1 when it goes by a reference document under RDID.
        int mode;
    };
    // Unknown as both code and issuer asks for no system and is accepted. With the issuer left out
    // it becomes a code under GC, which is looked up and not found. A code stored as a number ends
    // like a missing one. Adding 500 to the document's id gives one that no open document has.
    // When both kinds of key are present, the code wins and the faulty reference is not looked at.
    std::vector<Case> const cases = {
        {"none asked for",
         {{'CSCo', Host::CValue::Text("Unknown")}, {'CSIs', Host::CValue::Text("Unknown")}},
         "",
         0},
        {"Unknown under GC",
         {{'CSCo', Host::CValue::Text("Unknown")}},
         "Cannot locate specified coordinate system in the datasource.",
         0},
        {"nothing", {}, "Cannot locate specified coordinate system in the datasource.", 0},
        {"a code that is no text",
         {{'CSCo', Host::CValue::Integer(4326)}},
         "Cannot locate specified coordinate system in the datasource.",
         0},
        {"itself", {{'RDID', Host::CValue::Integer(self)}}, "A document can not refer to itself.", 1},
        {"a closed document",
         {{'RDID', Host::CValue::Integer(self + 500)}},
         "The reference document was not found.",
         1},
        {"the system wins",
         {{'CSCo', Host::CValue::Text("WGS84_coordinate_system")}, {'RDID', Host::CValue::Integer(self)}},
         "",
         0},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        Host::CDescriptor descriptor;
        for (auto const& [key, value] : c.keys)
            descriptor.Put(key, value);
        _ADsc* const handle = engine.NewDescriptor(descriptor);
        CScriptData const data(handle);
        engine.FreeDescriptor(handle);
        // The same data goes through two roads: Init() fills a record without refusing it, so its
        // mode can be read in each case, while the constructor from script data also checks and
        // throws.
        ORV::CSpecifyCoordinateSystemData record(RezIvur::BSharedPtr<RezIvur::BCoordSys>{});
        record.Init(data);
        EXPECT_EQ(record.selectionMode, c.mode);
        if (c.error.empty())
        {
            EXPECT_NO_THROW(ORV::CSpecifyCoordinateSystemData{data});
            continue;
        }
        // Verify() only answers false; the reason comes as the text of the exception below.
        EXPECT_FALSE(record.Verify());
        try
        {
            ORV::CSpecifyCoordinateSystemData const refused(data);
            // Reached only if the constructor accepted the record, so a missing exception fails
            // the case instead of passing quietly.
            ADD_FAILURE() << "no error";
        }
        catch (Common::CException const& error)
        {
            EXPECT_EQ(error.GetString().toStdString(), c.error);
        }
    }

    // The record of no system writes the three texts that read back as none.
    ORV::CSpecifyCoordinateSystemData const none(RezIvur::BSharedPtr<RezIvur::BCoordSys>{});
    _ADsc* const written = none.CreateActionDescriptor();
    // The exact text also fixes the order and type of the keys. Code and issuer are the pair that
    // the first case above reads back as no system.
    EXPECT_EQ(engine.FindDescriptor(written)->ToText(),
              "{'CSNm': 'TEXT' \"Unknown\", 'CSCo': 'TEXT' \"Unknown\", 'CSIs': 'TEXT' \"Unknown\"}");
    engine.FreeDescriptor(written);
}

TEST_F(CommandPluginsTest, TheMenuCommandAsksBeforeReplacingASystemAndGoesNoFurther)
{
    ORV::Core::CDocument* const document = OpenGeoreferenced();
    Host::CDescriptor step;
    step.Put('CSCo', Host::CValue::Text("WGS84_coordinate_system"));
    // Gives the document the system that the menu command will then find in place.
    ASSERT_EQ(Play('ASCS', step, kPIDialogSilent), kPINoError);
    std::size_t const states = engine.Documents().Find(document->GetID())->history.States().size();
    // Empties the log, so that the only box left to count is the question.
    Boxes();

    // The descriptor starts as null, so finding it null afterwards shows that nothing was handed
    // back for recording.
    PIActionParameters parameters{1, 3, nullptr};
    // No answer to the question is queued, and the command ends with the same code as a cancel.
    EXPECT_EQ(DoIt<CSpecifyCoordinateSystemPlugin>(parameters), -128);
    QStringList const boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.front().contains("This image already has a coordinate system."))
        << boxes.front().toStdString();
    EXPECT_EQ(parameters.descriptor, nullptr);
    // The count was taken after the first system was set, so an equal count means that the refused
    // command added no state.
    EXPECT_EQ(engine.Documents().Find(document->GetID())->history.States().size(), states);
}

} // namespace
