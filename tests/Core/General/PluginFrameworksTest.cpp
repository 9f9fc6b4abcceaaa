/*
 * Drives the automation and filter plug-in frameworks through their entry points against a
 * simulated editor, and checks which override is reached, which code goes back and what the user
 * is shown. The fixture owns the engine, and its helpers send a call through CPluginEntry, which
 * hands over the plug-in so that Enter can dispatch the selector. The plug-ins are singletons, and
 * the suites and the startup count are shared by the process, so state can outlive a single call.
 * The later tests have the framework play scripts and actions through the same engine.
 */
#include "Common/Code/General/CSingleton.h"
#include "Common/Code/GUI/CResponder.h"
#include "Common/Code/Photoshop/CPSSuites.h"
#include "Core/General/CPSAutoPlugin.h"
#include "Core/General/CPSFilterPlugin.h"
#include "Core/General/CTranslator.h"
#include "Common/Code/Photoshop/CPSException.h"
#include "Core/General/MacOSHack.h"
#include "Platform/RezIvur/BFileAccessException.h"

#include <functional>
#include <stdexcept>
#include "Host/Engine/CDescriptor.h"
#include "Host/Suites/CFilterRecordBuilder.h"
#include "Host/Editor/CHostEditor.h"
#include "Host/Engine/CHostEngine.h"
#include "Host/Engine/CPlayContext.h"
#include "Host/Engine/CReference.h"
#include "Host/Engine/CValue.h"
#include "Host/Documents/CHostDocuments.h"
#include "Host/Program/CScriptPlayer.h"
#include "Platform/Photoshop/PICodes.h"
#include "Plugins/General/CCommandFilter.h"
#include "Plugins/General/CPluginEntry.h"
#include "tests/Plugins/ProductStringIds.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace
{

// The number makes two distinct types, and so two singletons, with the signatures 'TsA1' and
// 'TsA2'. Both share the static startup count of their base class, which is what the shutdown test
// needs.
template <int N> class CTestAutomation : public ORV::Core::CPSAutoPlugin, public Common::CSingleton<CTestAutomation<N>>
{
public:
    CTestAutomation() : ORV::Core::CPSAutoPlugin('TsA0' + N, Common::CString("Tester")) {}
    // A value other than the 0 the framework answers by itself, so a test can tell that the call
    // arrived here.
    int32_t HandleUserAction(PIActionParameters*) override { return 7; }
};
using CFirst = CTestAutomation<1>;
using CSecond = CTestAutomation<2>;

class CTestFilter;
// A second filter that gets no entry call in these tests, so it shows what a filter holds before
// its first call: no filter record and no plug-in reference.
class COtherFilter : public ORV::Core::CPSFilterPlugin, public Common::CSingleton<COtherFilter>
{
public:
    COtherFilter() : ORV::Core::CPSFilterPlugin('TsFo', Common::CString("Other")) {}
};

// The operations return different codes, 11 to 15, so the result alone tells which one a selector
// reached. OnStart also stores what the base class offers during a call, for checks made after the
// call has ended.
class CTestFilter : public ORV::Core::CPSFilterPlugin, public Common::CSingleton<CTestFilter>
{
public:
    CTestFilter() : ORV::Core::CPSFilterPlugin('TsFl', Common::CString("TestFilter")) {}
    void OnAbout() override { about = true; }
    int32_t OnParameters() override { return 11; }
    int32_t OnPrepare() override { return 12; }
    int32_t OnStart() override
    {
        // Fills both fields from the enumerated value in the record's descriptor, or with 'null'
        // when the record has no descriptor.
        GetCommand(type, value);
        ownRef = GetPluginRef();
        // Asked while this filter is being called: the running filter's reference must not leak
        // into another filter.
        otherRef = COtherFilter::Get()->GetPluginRef();
        return 13;
    }
    int32_t OnContinue() override { return 14; }
    int32_t OnFinish() override { return 15; }

    bool about = false;
    uint32_t type = 0;
    uint32_t value = 0;
    SPPlugin* ownRef = nullptr;
    // Starts as a non-null dummy, so that the null found later proves OnStart wrote it. It must
    // not be dereferenced.
    SPPlugin* otherRef = reinterpret_cast<SPPlugin*>(1);
};

class PluginFrameworks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::setenv("ORVELLA_INSTALL_PREFIX", ORVELLA_STAGE_PREFIX, 1);
        // The responder is shared by the process, so it is reset here and again in TearDown to
        // keep one test's answers and log out of the next.
        Common::GUI::CResponder::Get().Reset();
        // The command filter's event, as the editor lists it from the bundle's manifest.
        ProductStringIds::Add(engine.StringIds());
    }
    void TearDown() override
    {
        ::unsetenv("ORVELLA_INSTALL_PREFIX");
        Common::GUI::CResponder::Get().Reset();
    }

    // Calls an automation plug-in the way the editor does. The lambda runs inside the entry, so an
    // exception leaving Enter would come back as a result code and a box, not as a C++ exception.
    template <class Plugin> int32_t Automation(char const* caller, char const* selector)
    {
        // The inner braces fill the common message header with the plug-in's reference and the
        // basic suite. The null after them is the action parameters, which HandleUserAction
        // ignores here.
        PSActionsPlugInMessage message{{0, self, nullptr, engine.BasicSuite()}, nullptr};
        return ORV::CPluginEntry<Plugin>::Call(engine.BasicSuite(), [&](Plugin& plugin) {
            return plugin.Enter(caller, selector, &message);
        });
    }

    // The entry answers 32 bits while a filter result has 16, hence the cast. The data word is new
    // for each call, so nothing travels from one selector to the next through it.
    int16_t FilterCall(int16_t selector, FilterRecord* record)
    {
        int32_t data = 0;
        return static_cast<int16_t>(ORV::CPluginEntry<CTestFilter>::Call(
            engine.BasicSuite(), [&](CTestFilter& filter) { return filter.Enter(selector, record, &data); }));
    }

    // Counts acquisitions of the basic suite, which stand for set-ups of the framework: one for
    // the first plug-in started, none for a second one started beside it.
    int SetUpCount() const
    {
        int count = 0;
        for (auto const& acquisition : engine.Acquisitions())
            count += acquisition.name == "SP Basic Suite" ? 1 : 0;
        return count;
    }

    // Must stay declared before self, whose initialiser uses it: members are initialised in the
    // order of their declaration.
    Host::CHostEditor engine;
    SPPlugin* self = engine.AddPlugin("Tester", ORVELLA_STAGE_PREFIX "/Applications/Halvoren/Orvella/Orvella Plug-in/Orvella.plugin");
};

} // namespace

// Follows the shared count through 1, 2, 1, 0 and then 1, 0 again. Set-up belongs to the step from
// 0 to 1 and clean-up to the step from 1 to 0, whichever plug-in makes it.
TEST_F(PluginFrameworks, OnlyTheLastOfTwoPluginsToShutDownCleansUp)
{
    EXPECT_EQ(Automation<CFirst>(kSPInterfaceCaller, kSPInterfaceStartupSelector), 0);
    EXPECT_EQ(Automation<CSecond>(kSPInterfaceCaller, kSPInterfaceStartupSelector), 0);
    // A second Startup of the same plug-in changes nothing.
    EXPECT_FALSE(CFirst::Get()->OnStartup(engine.BasicSuite()));
    // Two plug-ins have started, but the second found the suites already acquired.
    EXPECT_EQ(SetUpCount(), 1);
    EXPECT_EQ(ORV::Core::CPSAutoPlugin::s_refCount, 2);

    EXPECT_EQ(Automation<CFirst>(kSPInterfaceCaller, kSPInterfaceShutdownSelector), 0);
    // One plug-in is still started, so the guard and the suites have to stay, although CFirst
    // itself is already shutting down.
    EXPECT_TRUE(ORV::Core::IsCFBundleUnloadGuardInstalled());
    EXPECT_TRUE(Common::Photoshop::CPSSuites::IsLoaded());
    EXPECT_TRUE(CFirst::Get()->IsShuttingDown());
    // A Shutdown of a plug-in that is not started leaves the count alone.
    EXPECT_EQ(Automation<CFirst>(kSPInterfaceCaller, kSPInterfaceShutdownSelector), 0);
    EXPECT_EQ(ORV::Core::CPSAutoPlugin::s_refCount, 1);

    EXPECT_EQ(Automation<CSecond>(kSPInterfaceCaller, kSPInterfaceShutdownSelector), 0);
    // The count is now 0: the guard and the suites are gone, and the one acquisition is matched by
    // one release.
    EXPECT_FALSE(ORV::Core::IsCFBundleUnloadGuardInstalled());
    EXPECT_FALSE(Common::Photoshop::CPSSuites::IsLoaded());
    EXPECT_EQ(engine.ReleaseCount("SP Basic Suite"), 1);

    // Started again, the plug-in is no longer shutting down.
    EXPECT_EQ(Automation<CFirst>(kSPInterfaceCaller, kSPInterfaceStartupSelector), 0);
    EXPECT_FALSE(CFirst::Get()->IsShuttingDown());
    // A second acquisition shows that the suites were really given up before, not just marked as
    // unloaded.
    EXPECT_EQ(SetUpCount(), 2);
    // Brings the shared count back to 0 for the tests that run after this one in the same process.
    EXPECT_EQ(Automation<CFirst>(kSPInterfaceCaller, kSPInterfaceShutdownSelector), 0);
}

// Caller and selector have to match together. The user action's 7 comes back for the editor's own
// caller alone; other callers and unknown selectors are answered with 0, which is no error.
TEST_F(PluginFrameworks, DoItGoesToTheUserActionOnlyFromTheEditor)
{
    EXPECT_EQ(Automation<CFirst>(kPSPhotoshopCaller, kPSDoItSelector), 7);
    EXPECT_EQ(Automation<CFirst>(kSPInterfaceCaller, kPSDoItSelector), 0);
    EXPECT_EQ(Automation<CFirst>(kSPInterfaceCaller, "Reload"), 0);
    EXPECT_EQ(Automation<CFirst>(kSPInterfaceCaller, "Unheard Of"), 0);
    EXPECT_EQ(Automation<CFirst>("Someone Else", kPSDoItSelector), 0);
    // The entry has returned, so no plug-in may be left registered as the current one.
    EXPECT_FALSE(Common::CAdobePlugin::IsCurrentPluginSet());
}

TEST_F(PluginFrameworks, FilterSelectorsReachTheirOperations)
{
    // No Startup runs in this test, so the suites are acquired by hand and released at its end.
    Common::Photoshop::CPSSuites::Acquire(engine.BasicSuite());
    SPPlugin* const plugin = engine.AddPlugin("TestFilter", "/bundle");
    Host::CDescriptor descriptor;
    // The enumeration's type and value, 'HLtC' and 'AAAA', are what OnStart must get back as type
    // and value.
    descriptor.Put('HLkC', Host::CValue::Enumerated('HLtC', 'AAAA'));
    Host::CFilterRecordBuilder builder(engine, plugin, &descriptor, kPIDialogSilent);

    // Selectors 0 to 5 are the known ones, and 0 goes to OnAbout. The values on either side of
    // that range, -1 and 6, are answered with 1 and a box.
    struct Case
    {
        int16_t selector;
        int16_t result;
    } const cases[] = {{0, 0}, {1, 11}, {2, 12}, {3, 13}, {4, 14}, {5, 15}, {6, 1}, {-1, 1}};
    for (Case const& c : cases)
    {
        // Old answers and log lines are dropped first, so a box found after the call belongs to
        // this selector.
        Common::GUI::CResponder::Get().ClearScript();
        (void)Common::GUI::CResponder::Get().TakeLog();
        EXPECT_EQ(FilterCall(c.selector, builder.Record()), c.result) << c.selector;
        bool const boxShown =
            Common::GUI::CResponder::Get().TakeLog().join("\n").contains("Unknown Adobe filter selector");
        // Works because 1 stands in the table for the unknown selectors alone; the known ones give
        // 0 or 11 to 15.
        EXPECT_EQ(boxShown, c.result == 1) << c.selector;
        EXPECT_FALSE(Common::CAdobePlugin::IsCurrentPluginSet());
    }
    EXPECT_TRUE(CTestFilter::Get()->about);
    EXPECT_EQ(CTestFilter::Get()->type, PIFourCC('HLtC'));
    EXPECT_EQ(CTestFilter::Get()->value, PIFourCC('AAAA'));
    EXPECT_EQ(CTestFilter::Get()->ownRef, plugin);
    EXPECT_EQ(CTestFilter::Get()->otherRef, nullptr);

    // Without a descriptor both values must turn to 'null', overwriting what the earlier start
    // left in the singleton.
    Host::CFilterRecordBuilder plain(engine, plugin, nullptr, kPIDialogSilent);
    EXPECT_EQ(FilterCall(3, plain.Record()), 13);
    EXPECT_EQ(CTestFilter::Get()->type, PIFourCC('null'));
    EXPECT_EQ(CTestFilter::Get()->value, PIFourCC('null'));
    Common::Photoshop::CPSSuites::Release();
}

TEST_F(PluginFrameworks, TheFilterRecordIsRefusedBeforeTheFirstCall)
{
    try
    {
        // This filter is not entered by the other tests either, so the result does not depend on
        // their order.
        COtherFilter::Get()->GetFilterRecord();
        ADD_FAILURE() << "no refusal";
    }
    catch (Common::CException const& error)
    {
        EXPECT_EQ(error.GetString(), Common::CString("[Internal Error]: Filter record is not properly set."));
    }
}

TEST_F(PluginFrameworks, EveryErrorLeavingAnEntryIsShownAndAnswered)
{
    // An error that carries a code keeps it, so -1715 comes back as -1715. A code of 0 would tell
    // the editor that the call succeeded, so it is answered with 1, as are the errors that have no
    // code.
    struct Case
    {
        char const* what;
        std::function<void()> raise;
        int32_t result;
        QString shown;
    } const cases[] = {
        {"host error", [] { throw Common::Photoshop::CPSException(-1715, CEXCEPTION_LOCATION); }, -1715, "Parameter is missing"},
        {"host error 0", [] { throw Common::Photoshop::CPSException(0, CEXCEPTION_LOCATION); }, 1, "Adobe"},
        {"platform error", [] { throw RezIvur::BFileAccessException(L"here", L"the details"); }, 1, "the details"},
        {"product error",
         [] { throw Common::CException(Common::CString("a product error"), Common::CException::eNormal, CEXCEPTION_LOCATION); },
         1, "a product error"},
        {"standard error", [] { throw std::runtime_error("a standard error"); }, 1, "a standard error"},
        {"anything else", [] { throw 42; }, 1, "Orvella: Unknown Error"},
    };
    for (Case const& c : cases)
    {
        (void)Common::GUI::CResponder::Get().TakeLog();
        int32_t const result = ORV::CPluginEntry<CFirst>::Call(engine.BasicSuite(), [&](CFirst&) -> int32_t {
            // Throws in each case, so the return below is not reached; it completes the lambda's
            // declared result.
            c.raise();
            return 0;
        });
        EXPECT_EQ(result, c.result) << c.what;
        QStringList const lines = Common::GUI::CResponder::Get().TakeLog();
        QString const log = lines.join("\n");
        EXPECT_TRUE(log.contains(c.shown, Qt::CaseInsensitive)) << c.what << ": " << log.toStdString();
        // One box, answered once.
        EXPECT_EQ(lines.filter(QRegularExpression("^\\w+ \"Orvella\" -> ")).size(), 1) << c.what << ": " << log.toStdString();
        EXPECT_TRUE(log.contains("We recommend restarting the application.")) << c.what;
        // Leaving by an exception must clear the current plug-in just as a normal return does.
        EXPECT_FALSE(Common::CAdobePlugin::IsCurrentPluginSet()) << c.what;
    }
}

// A script file and a recorded action played through the editor, as the framework plays them: the
// script's file as an alias under 'jsCt' of the script event, the action by its name and its set's
// name, both silently; what the editor refuses comes back as its error.
TEST_F(PluginFrameworks, AScriptAndAnActionArePlayedSilentlyAndTheirRefusalIsThrown)
{
    // What an executor was given, kept for checks after the call. The options start at -1, which
    // is not the silent value, so an unset field cannot pass.
    struct SPlayed
    {
        PIFourCC event = 0;
        Host::CDescriptor descriptor;
        int32_t options = -1;
    };
    std::vector<SPlayed> played;
    PIResult answer = 0;
    // This event has no fixed four-character code: its id is given out for the string, and the
    // framework must arrive at the same id.
    PIFourCC const scriptEvent = engine.StringIds().Add("AdobeScriptAutomation Scripts");
    // Takes the place of the real players: both events are recorded, then answered with whatever
    // answer holds at that moment. It is captured by reference, so the change further down turns
    // both into refusals.
    for (PIFourCC const event : {scriptEvent, PIFourCC('Ply ')})
        engine.RegisterExecutor(event, [&played, &answer, event](Host::CPlayContext& context) {
            played.push_back({event, context.Descriptor(), context.Options()});
            return answer;
        });
    Common::Photoshop::CPSSuites::Acquire(engine.BasicSuite());

    std::filesystem::path const folder = std::filesystem::temp_directory_path() / "orvella-run-script";
    std::filesystem::create_directories(folder);
    std::string const path = (folder / "georeference.js").string();
    // The executor does not read the text; the file is there for the alias to point to.
    std::ofstream(path) << "// a script\n";
    ORV::Core::CPSAutoPlugin::RunScript(Common::CString(path.c_str()));
    ORV::Core::CPSAutoPlugin::RunAction(Common::CString("Crop to Europe"), Common::CString("Maps"));
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].event, scriptEvent);
    EXPECT_EQ(played[0].options, kPIDialogSilent);
    Host::CValue const* const script = played[0].descriptor.Find('jsCt');
    ASSERT_NE(script, nullptr);
    ASSERT_TRUE(script->IsAlias());
    EXPECT_EQ(script->GetPath(), path);
    EXPECT_EQ(played[1].event, PIFourCC('Ply '));
    EXPECT_EQ(played[1].options, kPIDialogSilent);
    Host::CValue const* const target = played[1].descriptor.Find('null');
    ASSERT_NE(target, nullptr);
    Host::CReference const& action = target->GetReference();
    ASSERT_EQ(action.Count(), 2u);
    // The reference goes from the inside out: the action first, then the set that contains it.
    EXPECT_EQ(action.At(0), Host::CReference::Part::Name('Actn', "Crop to Europe"));
    EXPECT_EQ(action.At(1), Host::CReference::Part::Name('ASet', "Maps"));

    answer = kPIEventNotAvailable;
    // The two lambdas have different types, so each is wrapped in std::function to give the list
    // one element type.
    for (std::function<void()> const& play :
         {std::function<void()>([&path] { ORV::Core::CPSAutoPlugin::RunScript(Common::CString(path.c_str())); }),
          std::function<void()>([] { ORV::Core::CPSAutoPlugin::RunAction(Common::CString("None"), Common::CString("Maps")); })})
    {
        try
        {
            play();
            ADD_FAILURE() << "the editor's refusal was not thrown";
        }
        catch (Common::Photoshop::CPSException const& error)
        {
            EXPECT_EQ(error.GetErrorCode(), kPIEventNotAvailable);
        }
    }
    std::filesystem::remove_all(folder);
}

// The editor's own players of the two events: the Actions palette plays the steps it recorded
// under the action's set and name, and a script file is played as the editor runs scripts.
TEST_F(PluginFrameworks, TheEditorPlaysARecordedActionAndAScriptFileTheFrameworkAsksFor)
{
    std::filesystem::path const folder = std::filesystem::temp_directory_path() / "orvella-editor-automation";
    // Clears what a run that stopped early may have left behind.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::string const recording = (folder / "record.json").string();
    // Makes a 40 x 20 document, records an action that sets the canvas to 50 x 30, and ends by
    // setting 40 x 20, so the starting size is known whatever the recording did to the document.
    std::ofstream(recording) << R"([
        {"event": "Mk  ", "descriptor": {"Nw  ": {"Objc": ["Dcmn", {"Wdth": {"UntF": ["#Pxl", 40]}, "Hght": {"UntF": ["#Pxl", 20]}}]}}},
        {"record": "Frame", "set": "Maps", "steps": [
            {"event": "CnvS", "descriptor": {"Wdth": {"UntF": ["#Pxl", 50]}, "Hght": {"UntF": ["#Pxl", 30]}}}]},
        {"event": "CnvS", "descriptor": {"Wdth": {"UntF": ["#Pxl", 40]}, "Hght": {"UntF": ["#Pxl", 20]}}}
    ])";
    // A third size, 70 x 35, so the size alone tells whether the action or the script was played
    // last.
    std::string const script = (folder / "grow.json").string();
    std::ofstream(script) << R"([{"event": "CnvS", "descriptor": {"Wdth": {"UntF": ["#Pxl", 70]}, "Hght": {"UntF": ["#Pxl", 35]}}}])";
    std::string const notAScript = (folder / "notes.txt").string();
    std::ofstream(notAScript) << "not a list of steps";

    std::ostringstream out;
    std::ostringstream err;
    Host::Program::CScriptPlayer player(engine, out, err);
    ASSERT_EQ(player.Run(recording, folder.string()), Host::Program::CScriptPlayer::eDone) << err.str();
    Common::Photoshop::CPSSuites::Acquire(engine.BasicSuite());
    // With no active document the size is 0 x 0, which matches none of the expected sizes, so the
    // test fails without touching a null pointer.
    auto const size = [this] {
        Host::CHostDocument const* document = engine.Documents().Active();
        return document == nullptr ? std::pair<int, int>() : std::pair<int, int>(document->width, document->height);
    };
    ASSERT_EQ(size(), std::make_pair(40, 20));

    ORV::Core::CPSAutoPlugin::RunAction(Common::CString("Frame"), Common::CString("Maps"));
    EXPECT_EQ(size(), std::make_pair(50, 30)) << out.str() << err.str();
    ORV::Core::CPSAutoPlugin::RunScript(Common::CString(script.c_str()));
    EXPECT_EQ(size(), std::make_pair(70, 35)) << out.str() << err.str();

    // "Frame" exists, but in "Maps", so asking for it in "Roads" proves that the set takes part in
    // the lookup. A file that holds no steps gets a different code from a missing action.
    struct SRefused
    {
        char const* what;
        std::function<void()> play;
        PIResult code;
    };
    for (SRefused const& refused : std::vector<SRefused>{
             {"an action of another set", [] { ORV::Core::CPSAutoPlugin::RunAction(Common::CString("Frame"), Common::CString("Roads")); },
              kPIReferenceNotFound},
             {"an action never recorded", [] { ORV::Core::CPSAutoPlugin::RunAction(Common::CString("None"), Common::CString("Maps")); },
              kPIReferenceNotFound},
             {"a file that is no script", [&notAScript] { ORV::Core::CPSAutoPlugin::RunScript(Common::CString(notAScript.c_str())); },
              kPIUserCanceled}})
    {
        try
        {
            refused.play();
            ADD_FAILURE() << refused.what << ": the editor's refusal was not thrown";
        }
        catch (Common::Photoshop::CPSException const& error)
        {
            EXPECT_EQ(error.GetErrorCode(), refused.code) << refused.what;
        }
        // A refused play must leave the document as the script left it.
        EXPECT_EQ(size(), std::make_pair(70, 35)) << refused.what;
    }
    EXPECT_NE(err.str().find("no action \"None\" in the set \"Maps\""), std::string::npos) << err.str();
    std::filesystem::remove_all(folder);
}

// No translation is shipped: every text is shown as written.
TEST(Translator, HasNoTranslationAndGivesTheOneEmptyText)
{
    // Without a translation the result is one shared empty text, whatever the text and context
    // asked for, so an empty result means that the original is to be shown.
    Common::CString const text("Georeference");
    EXPECT_FALSE(ORV::Core::CTranslator::Create()->HasTranslation(text, ORV::Core::eTranslationContextDialog));
    Common::CString const& translated = ORV::Core::GetTranslation(text, ORV::Core::eTranslationContextMessage);
    EXPECT_TRUE(translated.isEmpty());
    // Compares addresses: two different texts must give the same object, not two empty strings.
    EXPECT_EQ(&translated, &ORV::Core::GetTranslation(Common::CString("Transform"), ORV::Core::eTranslationContextGeneral));
    ORV::Core::CTranslator::Destroy();
}
