/*
 * Exercises the stack of current plug-ins, name lookups in the editor's plug-in list, the folders
 * derived from a plug-in's file, picture loading from the bundle and the triggering of a plug-in's
 * own event. The fixture's engine plays the editor: tests register plug-ins and answers with it or
 * make named suite calls fail, then check what the plug-in classes return or throw. The stack is
 * static state of CAdobePlugin and outlives a test, so TearDown empties it. The static
 * GetPluginPath and GetPluginLocation work on the plug-in on top, so the location tests make
 * theirs current in SetUp.
 */
#include "PhotoshopSuitesFixture.h"

#include "Common/Code/General/CException.h"
#include "Common/Code/Photoshop/CAdobeException.h"
#include "Common/Code/Photoshop/CAdobePlugin.h"
#include "Common/Code/Photoshop/CPIActionDesc.h"
#include "Common/Code/Photoshop/CPSCancelException.h"
#include "Common/Code/Photoshop/CPSException.h"
#include "Common/Code/Photoshop/CPSPlugin.h"
#include "Common/Code/Photoshop/CPSSelectionPlugin.h"
#include "Common/Code/Photoshop/CPixmap.h"
#include "Host/Suites/CPluginCalls.h"
#include "Platform/Photoshop/PICodes.h"
#include "Platform/Photoshop/PIResults.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QtGlobal>

#include <string>
#include <vector>

namespace
{

using Common::CAdobePlugin;
using Common::CString;
using Common::Photoshop::CPSPlugin;
using Common::Photoshop::CPSSelectionPlugin;

// A plug-in of the bundle with the editor reference it was given.
class CTestPlugin : public CPSPlugin
{
public:
    // Without a reference the plug-in is unknown to the editor, which the failure tests use:
    // SetName and GetPluginPath are refused for it.
    CTestPlugin(uint32_t event, char const* name, SPPlugin* reference = nullptr)
        : CPSPlugin(event, name), m_reference(reference)
    {
    }
    SPPlugin* GetPluginRef() const override { return m_reference; }
    // Needed by PluginLocationTest, whose plug-in is a fixture member and so exists before SetUp
    // has registered its file with the engine.
    void SetPluginRef(SPPlugin* reference) { m_reference = reference; }

private:
    SPPlugin* m_reference;
};

// Counts how often Enter reaches each handler, so a test can tell that a selector went to the
// right one and not to the other.
class CTestSelectionPlugin : public CPSSelectionPlugin
{
public:
    CTestSelectionPlugin() : CPSSelectionPlugin("selectionGetterEvent", "SelectionGetter") {}
    int32_t OnRun() override
    {
        ++runs;
        // Differs from the 0 that the about call gives, so the value returned by Enter shows that
        // it was passed through from here.
        return -128;
    }
    int32_t OnAbout() override
    {
        ++abouts;
        // The base class still does the work; the 0 that the test expects from Enter is its
        // result.
        return CPSSelectionPlugin::OnAbout();
    }
    int runs = 0;
    int abouts = 0;
};

class PluginIdentityTest : public PhotoshopSuitesFixture
{
protected:
    void TearDown() override
    {
        // Each call takes back one nesting level of the top plug-in, so one that was entered twice
        // needs two turns. This also unwinds what a failed test or the SetUp of PluginLocationTest
        // left current, before the base fixture is torn down.
        while (CAdobePlugin::IsCurrentPluginSet())
            CAdobePlugin::GetCurrentPlugin()->SetPluginCurrent(false);
        PhotoshopSuitesFixture::TearDown();
    }

    // The current plug-ins from the bottom of the stack, each with its nesting count.
    static std::vector<std::string> Stack()
    {
        std::vector<std::string> entries;
        for (Common::CCurentPluginItem const& item : CAdobePlugin::GetCurrentPluginList())
        {
            // The list holds base class items, while the name is read through CPSPlugin. A plug-in
            // stacked by a test here must therefore derive from that class.
            auto const* plugin = dynamic_cast<CPSPlugin const*>(item.GetPlugin());
            // A plug-in named A that was entered twice and not yet left gives "Ax2".
            entries.push_back(plugin->GetName().ToString() + "x" + std::to_string(item.GetNestingCount()));
        }
        return entries;
    }
};

// ---- The current-plug-in stack ------------------------------------------------------------------

struct StackStep
{
    char plugin;  // 'A' or 'B'
    bool enter;
    char current; // the current plug-in afterwards, '-' for none
};

struct StackCase
{
    char const* name;
    std::vector<StackStep> steps;
    std::vector<std::string> left; // the stack after the steps
};

TEST_F(PluginIdentityTest, CurrentPluginStackCountsReentryAndHandsOverToAnotherPlugin)
{
    // In "A, A, B" the count of A rises to 2, B goes on top, and leaving B uncovers A with its
    // count untouched, hence "Ax2". In the last case leaving with nothing stacked has no effect:
    // the next entry of A counts 1, not 0.
    StackCase const cases[] = {
        {"A, A", {{'A', true, 'A'}, {'A', true, 'A'}, {'A', false, 'A'}, {'A', false, '-'}}, {}},
        {"A, B", {{'A', true, 'A'}, {'B', true, 'B'}, {'B', false, 'A'}, {'A', false, '-'}}, {}},
        {"A, A, B", {{'A', true, 'A'}, {'A', true, 'A'}, {'B', true, 'B'}, {'B', false, 'A'}}, {"Ax2"}},
        {"leaving an empty stack", {{'A', false, '-'}, {'A', true, 'A'}}, {"Ax1"}},
    };
    for (StackCase const& stackCase : cases)
    {
        SCOPED_TRACE(stackCase.name);
        CTestPlugin a('AAAA', "A");
        CTestPlugin b('BBBB', "B");
        for (StackStep const& step : stackCase.steps)
        {
            (step.plugin == 'A' ? a : b).SetPluginCurrent(step.enter);
            // The mark '-' falls through both tests and becomes null, which is what
            // GetCurrentPlugin returns for an empty stack.
            CAdobePlugin const* expected = step.current == 'A' ? &a : step.current == 'B' ? &b : nullptr;
            EXPECT_EQ(expected, CAdobePlugin::GetCurrentPlugin());
            EXPECT_EQ(expected != nullptr, CAdobePlugin::IsCurrentPluginSet());
        }
        EXPECT_EQ(stackCase.left, Stack());
        // The last two cases end with A still current. It is unwound here so that the next case
        // starts from an empty stack.
        while (CAdobePlugin::IsCurrentPluginSet())
            CAdobePlugin::GetCurrentPlugin()->SetPluginCurrent(false);
    }
}

TEST_F(PluginIdentityTest, SelectionPluginHasAPluginReferenceOnlyWhileItIsCurrent)
{
    SPPlugin* const reference = engine.AddPlugin("SelectionGetter", "/opt/Orvella.plugin");
    engine.StringIds().Add("selectionGetterEvent");
    CTestSelectionPlugin selection;
    // The selection plug-in is built from an event name instead of a number. Its event ID has to
    // be the one the editor gives for that string, so the test asks for it by adding the name
    // again.
    EXPECT_EQ(engine.StringIds().Add("selectionGetterEvent"), selection.GetEventID());
    CTestPlugin other('Othr', "Other");
    PISelectionParams params{};
    params.plugInRef = reference;

    // No Enter has delivered a parameter block yet. This check also guards the try block below,
    // which would pass silently if nothing were thrown.
    EXPECT_THROW(selection.GetSelectionParams(), Common::CException);
    try
    {
        selection.GetSelectionParams();
    }
    catch (Common::CException const& error)
    {
        EXPECT_EQ(CString("[Internal Error]: selection param block is not properly set."), error.GetString());
        EXPECT_EQ(Common::CException::eNormal, error.GetSeverity());
    }

    selection.SetPluginCurrent(true);
    // The about selector must reach OnAbout alone. Enter also keeps the address of the block, from
    // which the later checks get both the parameters and the plug-in reference.
    EXPECT_EQ(0, selection.Enter(kPISelectionSelectorAbout, &params, nullptr));
    EXPECT_EQ(1, selection.abouts);
    EXPECT_EQ(0, selection.runs);
    EXPECT_EQ(&params, selection.GetSelectionParams());
    EXPECT_EQ(reference, selection.GetPluginRef());

    // Another plug-in on top: the selection plug-in has no reference then.
    other.SetPluginCurrent(true);
    EXPECT_EQ(nullptr, selection.GetPluginRef());
    other.SetPluginCurrent(false);
    // Leaving the other plug-in uncovers this one, and its reference is back without another
    // Enter.
    EXPECT_EQ(reference, selection.GetPluginRef());

    EXPECT_EQ(-128, selection.Enter(kPISelectionSelectorExecute, &params, nullptr));
    EXPECT_EQ(1, selection.runs);
    EXPECT_EQ(1, selection.abouts);
    selection.SetPluginCurrent(false);
}

TEST_F(PluginIdentityTest, PluginThatGoesWhileCurrentLeavesTheStack)
{
    CTestPlugin below('Belo', "Below");
    below.SetPluginCurrent(true);
    {
        // Entered twice on purpose: the destructor has to drop the whole entry, not just one
        // nesting level, or the stack would keep a pointer to a dead object.
        CTestPlugin gone('Gone', "Gone");
        gone.SetPluginCurrent(true);
        gone.SetPluginCurrent(true);
    }
    EXPECT_EQ(&below, CAdobePlugin::GetCurrentPlugin());
    EXPECT_EQ((std::vector<std::string>{"Belowx1"}), Stack());
    below.SetPluginCurrent(false);
}

// ---- The editor's plug-in list --------------------------------------------------------------------

TEST_F(PluginIdentityTest, IsPluginLoadedSeesASecondCopyOfTheProduct)
{
    SPPlugin* const own = engine.AddPlugin("Orvella", "/opt/editor/Plug-ins/Orvella.plugin");
    engine.AddPlugin("Listener", "/opt/editor/Plug-ins/Orvella.plugin");
    // The whole name has to match: the listed "Orvella" is only the beginning of the name asked
    // for.
    EXPECT_FALSE(CAdobePlugin::IsPluginLoaded("Orvella copy"));
    EXPECT_TRUE(CAdobePlugin::IsPluginLoaded("Listener"));

    // The running copy renames itself; a second copy keeps the product's name.
    CTestPlugin plugin(0, "Main", own);
    // The new name goes into the editor's list through the plug-in's reference. From then on
    // "Orvella" is found only if another entry bears it, so the lookup can detect a second copy
    // without finding the running one.
    EXPECT_EQ(kPINoError, plugin.SetName("Orvella (running)"));
    EXPECT_FALSE(CAdobePlugin::IsPluginLoaded("Orvella"));
    engine.AddPlugin("Orvella", "/home/user/Plug-ins/Orvella.plugin");
    EXPECT_TRUE(CAdobePlugin::IsPluginLoaded("Orvella"));

    CTestPlugin stranger(0, "Stranger", nullptr);
    // With a null reference there is no list entry to rename, and the editor's error comes back as
    // a return value, not as an exception.
    EXPECT_EQ(static_cast<int32_t>(kSPBadParameterError), stranger.SetName("x"));
}

TEST_F(PluginIdentityTest, FailingWalkOfThePluginListThrowsTheEditorsCode)
{
    // Gives the walk an entry, so that it gets as far as reading a name.
    engine.AddPlugin("Orvella", "/opt/Orvella.plugin");
    for (char const* call : {"SPRuntime.GetRuntimePluginList", "SPPlugins.NewPluginListIterator",
                             "SPPlugins.NextPlugin", "SPPlugins.GetPluginName"})
    {
        SCOPED_TRACE(call);
        engine.FailCall(call, 'bad!');
        try
        {
            CAdobePlugin::IsPluginLoaded("Orvella");
            // Not FAIL, which would return from the test and leave the remaining calls untried.
            ADD_FAILURE() << "no exception";
        }
        catch (Common::CAdobeException const& error)
        {
            EXPECT_EQ(static_cast<int32_t>('bad!'), error.GetErrorCode());
        }
    }
}

// ---- Locations ------------------------------------------------------------------------------------

class PluginLocationTest : public PluginIdentityTest
{
protected:
    // Builds a real folder tree, since the path conversions need folders that exist. The order
    // matters: the base fixture comes first because the engine is used below, and the plug-in gets
    // its reference before it is made current. TearDown takes it off the stack again.
    void SetUp() override
    {
        PluginIdentityTest::SetUp();
        ASSERT_TRUE(root.isValid());
        QDir(root.path()).mkpath("Editor/Plug-ins/Orvella/Orvella.plugin/Contents/Resources");
        QDir(root.path()).mkpath("Additional/Plug-ins");
        // Opening for writing creates an empty file, which is enough for the application's alias
        // to have a target.
        QFile application(Path("Editor/Editor.app"));
        ASSERT_TRUE(application.open(QIODevice::WriteOnly));
        bundle = Path("Editor/Plug-ins/Orvella/Orvella.plugin");
        plugin.SetPluginRef(engine.AddPlugin("Orvella", bundle.toStdString()));
        plugin.SetPluginCurrent(true);
    }

    QString Path(QString const& relative) const { return root.path() + "/" + relative; }

    // The application object with its path and plug-ins preferences.
    void AnswerApplication(bool additionalInUse)
    {
        // The paths are made up front and captured by value, because the answerer runs later,
        // after this function has returned.
        std::string const app = Path("Editor/Editor.app").toStdString();
        std::string const additional = Path("Additional/Plug-ins").toStdString();
        engine.RegisterAnswerer('capp', [=](Host::CReference const&, Host::CDescriptor& properties) {
            Host::CDescriptor preferences;
            // The folder is supplied whether or not the flag is set. An empty result for the
            // additional folder therefore comes from the flag and not from a missing path.
            preferences.Put('AdPl', Host::CValue::Boolean(additionalInUse));
            preferences.Put('PlgF', Host::CValue::Alias(additional));
            properties.Put('Path', Host::CValue::Alias(app));
            properties.Put('PlgP', Host::CValue::Object('PlgP', preferences));
            return kPINoError;
        });
    }

    QTemporaryDir root;
    QString bundle;
    // Starts with no reference; SetUp supplies it once the bundle path is known.
    CTestPlugin plugin{'Main', "Main"};
};

TEST_F(PluginLocationTest, BundleResourcesAndPluginFolderComeFromThePluginsFile)
{
    // The double slash is part of the expected text: the path is joined from pieces and compared
    // as it stands, without being cleaned.
    EXPECT_EQ(CString(bundle + "/Contents//Resources/"), plugin.GetPathToBundleResources());
    // This is the folder that holds the bundle, not the bundle itself, and it has no slash at the
    // end.
    EXPECT_EQ(CString(Path("Editor/Plug-ins/Orvella")), CAdobePlugin::GetPluginPath());
    SPPlatformFileSpecification spec{};
    CAdobePlugin::GetPluginLocation(spec);
    EXPECT_EQ(bundle.toStdString(), std::string(spec.path));
}

TEST_F(PluginLocationTest, FailuresOfTheLocationAreTheEditorsOrTheConversionsCode)
{
    engine.FailCall("SPPlugins.GetPluginFileSpecification", 'bad!');
    EXPECT_THROW(plugin.GetPathToBundleResources(), Common::CAdobeException);

    // A plug-in file in a folder that is not there cannot be converted to a path.
    plugin.SetPluginRef(engine.AddPlugin("Gone", Path("nowhere/at/all/Orvella.plugin").toStdString()));
    // The exception type separates the two failures: the suite call above gave CAdobeException,
    // while here the editor does return a file and only the conversion fails.
    EXPECT_THROW(plugin.GetPathToBundleResources(), Common::Photoshop::CPSException);

    CTestPlugin unknown('Unkn', "Unknown", nullptr);
    // GetPluginPath is static and asks the top plug-in, so the one without a reference has to
    // cover the fixture's own.
    unknown.SetPluginCurrent(true);
    EXPECT_THROW(CAdobePlugin::GetPluginPath(), Common::CAdobeException);
    unknown.SetPluginCurrent(false);
}

TEST_F(PluginLocationTest, EditorFoldersComeFromTheApplicationObject)
{
    AnswerApplication(false);
    // Taken before the lookups and compared at the end, so that an alias handle which is not
    // released shows up as a difference.
    std::size_t const handles = engine.Handles().Count();
    EXPECT_EQ(CString(Path("Editor/Editor.app")), CPSPlugin::GetHostApplicationPath());
    EXPECT_EQ(CString(Path("Editor")), CPSPlugin::GetApplicationFolderPath());
    EXPECT_EQ(CString(Path("Editor/Plug-ins")), CPSPlugin::GetMainPluginsFolderPath());
    EXPECT_EQ(CString(), CPSPlugin::GetAdditionalPluginsFolderPath());

    AnswerApplication(true);
    // The preference names Additional/Plug-ins and the result is its parent, Additional.
    EXPECT_EQ(CString(Path("Additional")), CPSPlugin::GetAdditionalPluginsFolderPath());
    // Every alias and descriptor read was handed back.
    EXPECT_EQ(0u, engine.DescriptorCount());
    EXPECT_EQ(handles, engine.Handles().Count());
}

TEST_F(PluginLocationTest, PixmapLoadsFromTheBundleResources)
{
    // Pictures need the graphical application object.
    static char name[] = "CommonPhotoshopTests";
    // QGuiApplication keeps using the argument count and array it was given, so both must live at
    // least as long as the application object.
    static char* arguments[] = {name, nullptr};
    int count = 1;
    QGuiApplication application(count, arguments);
    // Unequal sides, so that a swap of width and height would be noticed.
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(bundle + "/Contents/Resources/about.png", "PNG"));

    // Static because a Qt message handler is a plain function pointer: the lambda may not capture
    // anything but can reach a static. It is cleared since it keeps its lines if the test is
    // repeated in one process.
    static QStringList debugLines;
    debugLines.clear();
    QtMessageHandler const previous = qInstallMessageHandler(
        [](QtMsgType, QMessageLogContext const&, QString const& text) { debugLines.append(text); });
    Common::Raster::CPixmap const about("about.png", Common::Raster::CPixmap::eResourceFile);
    Common::Raster::CPixmap const missing("missing.png", Common::Raster::CPixmap::eResourceFile);
    // Put back before the checks, so the list holds just the messages of the two loads.
    qInstallMessageHandler(previous);

    EXPECT_FALSE(about.isNull());
    EXPECT_EQ(QSize(3, 2), about.size());
    EXPECT_TRUE(missing.isNull());
    EXPECT_EQ(QStringList{"CPixmap try load: missing.png"}, debugLines);
}

TEST_F(PluginLocationTest, SharedPixmapsAreReadOnceAndAMissingOneIsNotedOnce)
{
    static char name[] = "CommonPhotoshopTests";
    static char* arguments[] = {name, nullptr};
    int count = 1;
    QGuiApplication application(count, arguments);
    QString const path = bundle + "/Contents/Resources/marker.png";
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(path, "PNG"));

    static QStringList debugLines;
    debugLines.clear();
    QtMessageHandler const previous = qInstallMessageHandler(
        [](QtMsgType, QMessageLogContext const&, QString const& text) { debugLines.append(text); });
    QPixmap const first = Common::Raster::CPixmap::Shared("marker.png");
    // Replaces the file with one of another size between the two requests. A second read would
    // give 5 by 5 and a new cache key.
    ASSERT_TRUE(QImage(5, 5, QImage::Format_RGB32).save(path, "PNG"));
    QPixmap const second = Common::Raster::CPixmap::Shared("marker.png");
    QPixmap const missing = Common::Raster::CPixmap::Shared("gone.png");
    QPixmap const missingAgain = Common::Raster::CPixmap::Shared("gone.png");
    qInstallMessageHandler(previous);

    EXPECT_EQ(QSize(3, 2), first.size());
    EXPECT_EQ(first.cacheKey(), second.cacheKey()) << "the file is not read again";
    EXPECT_TRUE(missing.isNull());
    EXPECT_TRUE(missingAgain.isNull());
    EXPECT_EQ(QStringList{"CPixmap try load: gone.png"}, debugLines);
}

// ---- Triggering a plug-in's own event -------------------------------------------------------------

PIResult g_answer = kPINoError;
// Globals, because the entry point is a plain function with a fixed signature and has no other
// link to the test.
int g_entries = 0;

// Plays the plug-in's side of an event: it writes 42 into the action's descriptor, which Trigger
// hands back as its result, then returns whatever the test has put in g_answer.
PIResult TriggeredEntry(char const*, char const*, void* message)
{
    ++g_entries;
    auto* const actions = static_cast<PSActionsPlugInMessage*>(message);
    Common::Photoshop::CPIActionDesc recorded(actions->actionParameters->descriptor, false);
    recorded.PutInteger('Cnt ', 42);
    return g_answer;
}

TEST_F(PluginIdentityTest, TriggerPlaysThePluginsOwnEventSilently)
{
    g_entries = 0;
    g_answer = kPINoError;
    // The event registered here is the ID that the plug-in below is built with; that match is what
    // leads Trigger to TriggeredEntry.
    Host::CPluginCalls::AddAutomationPlugin(engine, "Transform", "/opt/Orvella.plugin", 'ATr ', TriggeredEntry);
    CTestPlugin transform('ATr ', "Transform");

    Common::Photoshop::CPIActionDesc descriptor(true);
    _ADsc* result = nullptr;
    EXPECT_EQ(0, transform.Trigger(descriptor.Get(), &result));
    ASSERT_NE(nullptr, result);
    Common::Photoshop::CPIActionDesc const answered(result, true);
    int32_t count = 0;
    answered.GetInteger('Cnt ', &count);
    EXPECT_EQ(42, count);
    EXPECT_EQ(kPIDialogSilent, engine.Plays().back().options);

    g_answer = kPIUserCanceled;
    // Null is accepted for both the parameters and the result. The count of 2 below shows that the
    // entry point did run and that the exception stems from its answer.
    EXPECT_THROW(transform.Trigger(nullptr, nullptr), Common::Photoshop::CPSCancelException);
    EXPECT_EQ(2, g_entries);
}

} // namespace
