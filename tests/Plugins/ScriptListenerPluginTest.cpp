// The script listeners inside the editor: their registration scripts at the editor's launch, the
// forwarding of what scripts play, and the product commands scripts run through them.

#include "Common/Code/Events/CEventDispatcher.h"
#include "Common/Code/GUI/CResponder.h"
#include "Common/Code/Photoshop/CHostVersion.h"
#include "Common/Code/Photoshop/CPreferences.h"
#include "Common/Code/Photoshop/CPSPreferences.h"
#include "Common/Code/Photoshop/ECommonPreferenceKey.h"
#include "Core/Events/CApplicationEventHandler.h"
#include "Core/Events/CDocumentEventHandler.h"
#include "Core/General/CDocumentList.h"
#include "Core/General/CScriptData.h"
#include "Core/General/IScriptingSupport.h"
#include "Common/Code/GUI/CMessageBoxBase.h"
#include "Common/Code/GUI/CShowPreferenceStore.h"
#include "Common/Code/Photoshop/EPSPreferenceKey.h"
#include "Core/Geo/CGeoreferenceInfo.h"
#include "Host/Documents/CDocumentEvents.h"
#include "Host/Documents/CHostApplication.h"
#include "Host/Documents/CHostDocuments.h"
#include "Host/Editor/CHostEditor.h"
#include "Host/Engine/CDescriptor.h"
#include "Host/Program/CEditorLauncher.h"
#include "Host/Program/CScriptPlayer.h"
#include "Host/Suites/CPluginCalls.h"
#include "Platform/Photoshop/PICodes.h"
#include "Plugins/General/CCommandFilter.h"
#include "Plugins/General/CListenerPlugin.h"
#include "Plugins/General/CPluginEntry.h"
#include "Plugins/General/CScriptCommands.h"
#include "Plugins/General/CScriptListenerLevelThreePlugin.h"
#include "Plugins/General/CScriptListenerLevelTwoPlugin.h"
#include "Plugins/General/CScriptListenerPlugin.h"
#include "tests/Plugins/ProductStringIds.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using ORV::CListenerPlugin;
using ORV::CScriptListenerBasePlugin;

PIResult LevelOneEntry(char const* caller, char const* selector, void* message)
{
    return ORV::CPluginEntry<ORV::CScriptListenerPlugin>::Automation(caller, selector, message);
}

PIResult LevelTwoEntry(char const* caller, char const* selector, void* message)
{
    return ORV::CPluginEntry<ORV::CScriptListenerLevelTwoPlugin>::Automation(caller, selector, message);
}

PIResult LevelThreeEntry(char const* caller, char const* selector, void* message)
{
    return ORV::CPluginEntry<ORV::CScriptListenerLevelThreePlugin>::Automation(caller, selector, message);
}

QString const kScriptsFolder = QStringLiteral("/Applications/Halvoren/Orvella/Orvella Plug-in/StartupRegistrationScripts");

// A selection edit reaches the current document's handlers; what the script listeners' forwarding
// was while it did.
class SelectionRecorder : public ORV::Core::Events::CApplicationEventHandler, public ORV::Core::Events::CDocumentEventHandler
{
public:
    void OnSetSelection() override { forwardingWhileHandled.push_back(CScriptListenerBasePlugin::IsEventProcessingEnabled()); }
    std::vector<bool> forwardingWhileHandled;
};

class ScriptListenerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::setenv("ORVELLA_INSTALL_PREFIX", ORVELLA_STAGE_PREFIX, 1);
        Common::GUI::CResponder::Get().Reset();
        ProductStringIds::Add(engine.StringIds());
        launcher.SetScriptRunner([this](std::string const& path) { return player.PlayEditorScript(path); });
    }

    void TearDown() override
    {
        for (SPPlugin* const level : {levels[2], levels[1], levels[0]})
            Call(level, kSPInterfaceShutdownSelector);
        if (CListenerPlugin::Exists() && CListenerPlugin::Get()->IsStarted())
            CallListener(kSPInterfaceShutdownSelector);
        ORV::CScriptListenerPlugin::Destroy();
        ORV::CScriptListenerLevelTwoPlugin::Destroy();
        ORV::CScriptListenerLevelThreePlugin::Destroy();
        CListenerPlugin::Destroy();
        Common::CHostVersion::Destroy();
        CListenerPlugin::m_isNotifyEventProcessed = false;
        ORV::Core::CDocumentList::SetNotifyEventProcessed(false);
        ::unsetenv("ORVELLA_INSTALL_PREFIX");
        Common::GUI::CResponder::Get().Reset();
    }

    // The editor starts the Listener, then the three script listeners, as the bundle lists them.
    void Start(int32_t majorVersion = 10, bool withScriptListeners = true)
    {
        engine.Application().SetVersion(majorVersion, 0);
        ASSERT_EQ(CallListener(kSPInterfaceStartupSelector), 0);
        if (!withScriptListeners)
            return;
        for (SPPlugin* const level : levels)
            ASSERT_EQ(Call(level, kSPInterfaceStartupSelector), 0);
    }

    int32_t CallListener(char const* selector)
    {
        PSActionsPlugInMessage message{{0, listener, nullptr, engine.BasicSuite()}, nullptr};
        return ORV::CPluginEntry<CListenerPlugin>::Call(engine.BasicSuite(), [&](CListenerPlugin& plugin) {
            return plugin.Enter(kSPInterfaceCaller, selector, &message);
        });
    }

    int32_t Call(SPPlugin* level, char const* selector)
    {
        PSActionsPlugInMessage message{{0, level, nullptr, engine.BasicSuite()}, nullptr};
        PIAutomationEntry const entry = level == levels[0] ? LevelOneEntry : level == levels[1] ? LevelTwoEntry : LevelThreeEntry;
        return entry(kSPInterfaceCaller, selector, &message);
    }

    void Launched()
    {
        Host::CDescriptor launched;
        launched.Put('What', Host::CValue::Enumerated('Ntfy', 'FrId'));
        engine.Announce('Ntfy', launched);
    }

    // The script listener of the level played by a script with the descriptor's keys.
    PIResult PlayCommand(PIFourCC level, Host::CDescriptor const& descriptor)
    {
        return engine.PlayNested([&] { return engine.Play(level, &descriptor, kPIDialogSilent); });
    }

    static Host::CDescriptor Command(Host::CStringIdTable& ids, char const* name)
    {
        Host::CDescriptor descriptor;
        descriptor.Put(ids.Add("ORV Command"), Host::CValue::Text(name));
        return descriptor;
    }

    // The depth each script listener's notifier was added at; -1 for none.
    std::vector<int> NotifierDepths()
    {
        std::vector<int> depths;
        for (SPPlugin* const level : levels)
        {
            int depth = -1;
            for (auto const& entry : engine.Notifiers().Entries())
                if (entry.plugin == level)
                    depth = entry.depth;
            depths.push_back(depth);
        }
        return depths;
    }

    int32_t OpenGeoreferenced()
    {
        Host::CHostDocument record;
        record.title = "map.tif";
        record.path = "/in/map.tif";
        int32_t const id = Host::CDocumentEvents::OpenDocument(
            engine, record, Host::CDocumentContent::Blank(8, 8, 72, Host::CHostDocument::kModeRGB, 8), "Open");
        ORV::Core::CDocumentList* const list = ORV::Core::CDocumentList::Get();
        ORV::Core::CDocument* const found = list->FindDocument(id);
        ORV::Core::CDocument* const document = found != nullptr ? found : list->AddDocument(id);
        list->SetCurrentDocument(document);
        document->SetGeoreference(ORV::Core::Geo::CGeoreferenceInfo());
        // What opening it showed is not the test's.
        (void)Common::GUI::CResponder::Get().TakeLog();
        return id;
    }

    // The texts of the boxes shown since the last call, their wrapped lines joined with spaces.
    QStringList Boxes()
    {
        QStringList boxes = Common::GUI::CResponder::Get().TakeLog().filter(QStringLiteral("box \"Orvella\": "));
        for (QString& box : boxes)
            box = box.simplified();
        return boxes;
    }

    Host::CHostEditor engine;
    SPPlugin* listener = engine.AddPlugin("Listener", ORVELLA_STAGE_PREFIX "/Applications/Halvoren/Orvella/Orvella Plug-in/Orvella.plugin");
    SPPlugin* levels[3] = {
        Host::CPluginCalls::AddAutomationPlugin(engine, "ScriptListener", "", 'ASL1', LevelOneEntry),
        Host::CPluginCalls::AddAutomationPlugin(engine, "ScriptListenerLevelTwo", "", 'ASL2', LevelTwoEntry),
        Host::CPluginCalls::AddAutomationPlugin(engine, "ScriptListenerLevelThree", "", 'ASL3', LevelThreeEntry)};
    Host::Program::CEditorLauncher launcher{engine};
    std::ostringstream printed;
    std::ostringstream errors;
    Host::Program::CScriptPlayer player{engine, printed, errors};
};

// The launch hands each available listener's script to the editor, which plays it at its next idle
// call: each listener then hears the plays one script level deeper than the last. Release 9 has
// level one only.
TEST_F(ScriptListenerTest, TheLaunchRegistersTheAvailableListenersAtTheNextIdleCall)
{
    struct SCase
    {
        int32_t version;
        std::vector<int> depths;
    };
    for (SCase const& version : {SCase{10, {1, 2, 3}}, SCase{9, {1, -1, -1}}})
    {
        SCOPED_TRACE(version.version);
        TearDown();
        SetUp();
        Start(version.version);
        std::size_t const before = launcher.Requests().size();
        Launched();
        EXPECT_TRUE(CListenerPlugin::m_isNotifyEventProcessed);
        std::size_t const scripts = version.version == 10 ? 3u : 1u;
        ASSERT_EQ(launcher.Requests().size(), before + scripts);
        EXPECT_EQ(launcher.Requests().back().status, "script waits");
        EXPECT_TRUE(CScriptListenerBasePlugin::IsEventProcessingRegistrationInProgress());
        EXPECT_FALSE(CScriptListenerBasePlugin::IsEventProcessingRegistered());
        EXPECT_EQ(NotifierDepths(), (std::vector<int>{-1, -1, -1}));

        engine.RunIdle();
        EXPECT_EQ(launcher.Requests().back().status, "script played") << printed.str() << errors.str();
        EXPECT_EQ(NotifierDepths(), version.depths);
        EXPECT_FALSE(CScriptListenerBasePlugin::IsEventProcessingRegistrationInProgress());
        EXPECT_TRUE(CScriptListenerBasePlugin::IsEventProcessingRegistered());
        EXPECT_TRUE(CScriptListenerBasePlugin::IsEventProcessingEnabled());
        EXPECT_TRUE(Boxes().isEmpty());
        // The editor records nothing of its own scripts.
        EXPECT_EQ(printed.str().find("recorded:"), std::string::npos) << printed.str();

        // A later launch notification hands no script of a registered listener again: each
        // listener keeps one notifier.
        Launched();
        engine.RunIdle();
        EXPECT_EQ(launcher.Requests().size(), before + scripts);
        EXPECT_EQ(NotifierDepths(), version.depths);
    }
}

TEST_F(ScriptListenerTest, WithScriptingSupportOffNoScriptRuns)
{
    Start();
    Common::Preferences::CPreferences::SetBoolean(Common::Preferences::kCommonPrefScriptingSupport, false,
                                                  Common::Photoshop::CPSPreferences::kDefaultPreferenceGroup);
    Launched();
    engine.RunIdle();
    EXPECT_TRUE(CListenerPlugin::m_isNotifyEventProcessed);
    EXPECT_TRUE(launcher.Requests().empty());
    EXPECT_FALSE(CScriptListenerBasePlugin::IsEventProcessingRegistrationInProgress());
    EXPECT_FALSE(CScriptListenerBasePlugin::IsEventProcessingRegistered());
    EXPECT_EQ(NotifierDepths(), (std::vector<int>{-1, -1, -1}));
}

// A missing script is named in its box and leaves its listener unregistered; without every
// listener registered nothing is forwarded, not even by the registered ones.
TEST_F(ScriptListenerTest, AMissingScriptLeavesItsListenerOutAndNothingIsForwarded)
{
    Start();
    QTemporaryDir prefix;
    ASSERT_TRUE(QDir().mkpath(prefix.path() + kScriptsFolder));
    for (char const* name : {"OrvellaRegistrationScriptLevelOne.js", "OrvellaRegistrationScriptLevelThree.js"})
        ASSERT_TRUE(QFile::copy(ORVELLA_STAGE_PREFIX + kScriptsFolder + "/" + name, prefix.path() + kScriptsFolder + "/" + name));
    ::setenv("ORVELLA_INSTALL_PREFIX", prefix.path().toUtf8().constData(), 1);
    Launched();
    QStringList const boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains("Cannot locate the startup script at " + prefix.path() + kScriptsFolder +
                                  "/OrvellaRegistrationScriptLevelTwo.js .Actions/scripts will not be supported by the product."))
        << boxes[0].toStdString();
    engine.RunIdle();
    EXPECT_EQ(NotifierDepths(), (std::vector<int>{1, -1, 3}));
    EXPECT_FALSE(CScriptListenerBasePlugin::IsEventProcessingRegistered());

    SelectionRecorder recorder;
    Common::Events::CEventDispatcher::RegisterEventHandler(static_cast<ORV::Core::Events::CApplicationEventHandler*>(&recorder), false);
    OpenGeoreferenced();
    engine.PlayNested([&]() -> PIResult {
        engine.Announce('Invs', {});
        return kPINoError;
    });
    EXPECT_TRUE(recorder.forwardingWhileHandled.empty());
    Common::Events::CEventDispatcher::UnregisterEventHandler(static_cast<ORV::Core::Events::CApplicationEventHandler*>(&recorder));
}

// A script that cannot be handed to the editor, and an editor whose application cannot be asked:
// a box each time, no registration waits, and the editor counts as ready all the same.
TEST_F(ScriptListenerTest, AScriptTheEditorCannotOpenEndsItsRegistration)
{
    Start(9);
    engine.Application().SetApplicationPath("/no/such/editor.app");
    Launched();
    QStringList boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains("Cannot execute the startup script at " ORVELLA_STAGE_PREFIX)) << boxes[0].toStdString();
    EXPECT_FALSE(CScriptListenerBasePlugin::IsEventProcessingRegistrationInProgress());
    EXPECT_TRUE(launcher.Requests().empty());

    CListenerPlugin::m_isNotifyEventProcessed = false;
    engine.FailCall("ActionControl.Get", -1715, 1000);
    Launched();
    EXPECT_FALSE(Boxes().isEmpty());
    engine.Faults().Clear();
    EXPECT_TRUE(CListenerPlugin::m_isNotifyEventProcessed);
    EXPECT_FALSE(CScriptListenerBasePlugin::IsEventProcessingRegistrationInProgress());
    EXPECT_FALSE(Common::CAdobePlugin::IsCurrentPluginSet());
}

// A registration script anyone could have changed is not handed to the editor.
TEST_F(ScriptListenerTest, AScriptOthersCanChangeIsNotRun)
{
    Start(9);
    QString const name = QStringLiteral("/OrvellaRegistrationScriptLevelOne.js");
    QString const staged = ORVELLA_STAGE_PREFIX + kScriptsFolder + name;
    enum class EUnsafe
    {
        eFileWritableByAll,
        eFolderWritableByAll,
        eLink
    };
    for (EUnsafe const unsafe : {EUnsafe::eFileWritableByAll, EUnsafe::eFolderWritableByAll, EUnsafe::eLink})
    {
        SCOPED_TRACE(static_cast<int>(unsafe));
        QTemporaryDir prefix;
        QString const folder = prefix.path() + kScriptsFolder;
        ASSERT_TRUE(QDir().mkpath(folder));
        if (unsafe == EUnsafe::eLink)
            ASSERT_TRUE(QFile::link(staged, folder + name));
        else
            ASSERT_TRUE(QFile::copy(staged, folder + name));
        QFile::Permissions const all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                       QFile::WriteOther | QFile::ExeOther;
        if (unsafe == EUnsafe::eFileWritableByAll)
            ASSERT_TRUE(QFile::setPermissions(folder + name, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther));
        if (unsafe == EUnsafe::eFolderWritableByAll)
            ASSERT_TRUE(QFile::setPermissions(folder, all));
        ::setenv("ORVELLA_INSTALL_PREFIX", prefix.path().toUtf8().constData(), 1);
        CListenerPlugin::m_isNotifyEventProcessed = false;
        Launched();
        QStringList const boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].contains("Cannot execute the startup script at " + folder + name)) << boxes[0].toStdString();
        EXPECT_TRUE(launcher.Requests().empty());
        EXPECT_FALSE(CScriptListenerBasePlugin::IsEventProcessingRegistrationInProgress());
    }
}

// Once every listener is registered, what a script plays reaches the product once, through level
// one, with the forwarding off while the Listener handles it and on again afterwards.
TEST_F(ScriptListenerTest, AScriptsPlaysReachTheListenerOnceWithForwardingOffMeanwhile)
{
    Start();
    Launched();
    engine.RunIdle();
    ASSERT_TRUE(CScriptListenerBasePlugin::IsEventProcessingRegistered());
    SelectionRecorder recorder;
    Common::Events::CEventDispatcher::RegisterEventHandler(static_cast<ORV::Core::Events::CApplicationEventHandler*>(&recorder), false);
    OpenGeoreferenced();

    for (int depth = 1; depth <= 3; ++depth)
    {
        SCOPED_TRACE(depth);
        recorder.forwardingWhileHandled.clear();
        std::function<PIResult(int)> nest = [&](int left) -> PIResult {
            if (left == 0)
            {
                engine.Announce('Invs', {});
                return kPINoError;
            }
            return engine.PlayNested([&] { return nest(left - 1); });
        };
        nest(depth);
        EXPECT_EQ(recorder.forwardingWhileHandled, std::vector<bool>{false});
        EXPECT_TRUE(CScriptListenerBasePlugin::IsEventProcessingEnabled());
    }
    // The user's own step reaches the Listener directly.
    recorder.forwardingWhileHandled.clear();
    engine.Announce('Invs', {});
    EXPECT_EQ(recorder.forwardingWhileHandled, std::vector<bool>{false});
    Common::Events::CEventDispatcher::UnregisterEventHandler(static_cast<ORV::Core::Events::CApplicationEventHandler*>(&recorder));

    // At quit each listener takes its notifier away.
    for (SPPlugin* const level : {levels[2], levels[1], levels[0]})
        EXPECT_EQ(Call(level, kSPInterfaceShutdownSelector), 0);
    EXPECT_EQ(NotifierDepths(), (std::vector<int>{-1, -1, -1}));
    EXPECT_FALSE(CScriptListenerBasePlugin::IsEventProcessingRegistered());
}

// The commands a script runs through a listener: what each answers and which box it shows.
TEST_F(ScriptListenerTest, EachScriptCommandHasItsRoad)
{
    Start(9);
    Launched();
    engine.RunIdle();
    Host::CStringIdTable& ids = engine.StringIds();
    std::size_t const notifiers = engine.Notifiers().Entries().size();

    struct SCase
    {
        char const* command;
        bool withDocument;
        PIResult answer;
        char const* box; // the failure box's text; null for none
    };
    SCase const cases[] = {
        {"Register", false, kPINoError, nullptr},
        {"Frobnicate", false, kPINoError, nullptr},
        {"register", false, kPINoError, nullptr},
        {"ConvertToGeoTiff", false, -128,
         "Failed to execute script. The command ConvertToGeoTiff has been aborted. You must have at least one open document."},
        {"SpecifyCoordinateSystem", false, -128,
         "Failed to execute script. The command SpecifyCoordinateSystem has been aborted. You must have at least one open document."},
        {"Transform", true, -128,
         "Failed to execute script. The command Transform has been aborted. The document has invalid georeference."},
        {"SpecifyReferenceFile", true, -128,
         "Failed to execute script. The command SpecifyReferenceFile has been aborted. No reference file path was specified."},
        // A geo-crop is never replayed.
        {"GeoCrop", true, kPINoError, nullptr},
    };
    for (SCase const& row : cases)
    {
        SCOPED_TRACE(row.command);
        if (row.withDocument && ORV::Core::CDocumentList::Get()->GetCurrentDocument() == nullptr)
            OpenGeoreferenced();
        (void)Common::GUI::CResponder::Get().TakeLog();
        EXPECT_EQ(PlayCommand('ASL1', Command(ids, row.command)), row.answer);
        QStringList const boxes = Boxes();
        if (row.box == nullptr)
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n").toStdString();
        else
        {
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_TRUE(boxes[0].contains(row.box)) << boxes[0].toStdString();
        }
    }
    // "Register" outside a registration added no second notifier.
    EXPECT_EQ(engine.Notifiers().Entries().size(), notifiers);
    // A call without a descriptor only brings the list in line.
    EXPECT_EQ(engine.PlayNested([&] { return engine.Play('ASL1', nullptr, kPIDialogSilent); }), kPINoError);
    EXPECT_TRUE(Boxes().isEmpty());
}

// A command's plug-in plugs its runner in: the listener hands it the script data and sends nothing
// of its own.
TEST_F(ScriptListenerTest, ACommandsRunnerGetsTheScriptData)
{
    Start(9);
    std::vector<std::string> heard;
    ORV::CScriptCommands::SetRunner(Common::CString("GeoCrop"), [&](ORV::Core::CScriptData const& data) {
        heard.push_back(data.GetCommand().ToString());
        return true;
    });
    EXPECT_EQ(PlayCommand('ASL1', Command(engine.StringIds(), "GeoCrop")), kPINoError);
    ORV::CScriptCommands::SetRunner(Common::CString("GeoCrop"), [](ORV::Core::CScriptData const&) { return true; });
    EXPECT_EQ(heard, std::vector<std::string>{"GeoCrop"});
    EXPECT_TRUE(Boxes().isEmpty());
    EXPECT_TRUE(ORV::CScriptCommands::IsProductCommand(Common::CString("GeoCrop")));
}

// A command whose request the document did not carry out fails as the script's command, with no
// box beyond the one the failure showed.
TEST_F(ScriptListenerTest, ACommandWhoseRequestFailedAnswersTheFailure)
{
    Start(9);
    ORV::CScriptCommands::SetRunner(Common::CString("GeoCrop"), [](ORV::Core::CScriptData const&) { return false; });
    PIResult const answer = PlayCommand('ASL1', Command(engine.StringIds(), "GeoCrop"));
    ORV::CScriptCommands::SetRunner(Common::CString("GeoCrop"), [](ORV::Core::CScriptData const&) { return true; });
    EXPECT_EQ(answer, -128);
    EXPECT_TRUE(Boxes().isEmpty());
}

// What the document list is told of the script listeners.
struct SScriptingState : ORV::Core::IScriptingSupport
{
    bool IsEventProcessingRegistered() const override { return registered; }
    bool IsEventProcessingRegistrationInProgress() const override { return inProgress; }
    bool registered = false;
    bool inProgress = false;
};

// Ticks the box's "don't show" check box before it closes.
void TickNextBox()
{
    Common::GUI::CResponder::Get().PushAction([](QDialog& dialog) {
        for (QCheckBox* const box : dialog.findChildren<QCheckBox*>())
            box->setChecked(true);
    });
}

bool Silenced(Common::Photoshop::EPSPreferenceKey key)
{
    bool silenced = false;
    Common::Photoshop::CPSPreferences::GetBoolean(key, silenced, Common::GUI::CShowPreferenceStore::kDontShowPreferenceGroup());
    return silenced;
}

// A ticked warning stays silent until the process ends, as it does until the editor quits: each
// test ticks its own warning's box last.
class PlayedWarningTest : public ScriptListenerTest
{
protected:
    void SetUp() override
    {
        ScriptListenerTest::SetUp();
        Start(10, false);
        Launched();
        ORV::Core::IScriptingSupport::Install(&scripting);
    }
    void TearDown() override
    {
        ORV::Core::IScriptingSupport::Install(nullptr);
        ScriptListenerTest::TearDown();
    }
    SScriptingState scripting;
};

// The action warning: only while scripting support is off and a document is georeferenced, the
// played document made current; a tick silences it for the session and sets the key back.
TEST_F(PlayedWarningTest, AnActionWarnsWhileScriptingSupportIsOff)
{
    ORV::Core::CDocumentList* const list = ORV::Core::CDocumentList::Get();
    list->OnActionPlayed(0);
    EXPECT_TRUE(Boxes().isEmpty()) << "no georeferenced document";
    int32_t const first = OpenGeoreferenced();
    int32_t const second = OpenGeoreferenced();
    scripting.registered = true;
    list->OnActionPlayed(first);
    EXPECT_TRUE(Boxes().isEmpty());
    EXPECT_EQ(list->GetCurrentDocument()->GetDocumentID(), second);

    scripting.registered = false;
    for (int time = 0; time < 2; ++time)
    {
        list->OnActionPlayed(first);
        QStringList const boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].contains("Warning: since scripting/actions support is currently disabled, Actions cannot be used"))
            << boxes[0].toStdString();
        EXPECT_TRUE(boxes[0].contains("through Orvella Preferences dialog"));
        EXPECT_TRUE(boxes[0].contains("Don't show this message again in this session"));
        EXPECT_EQ(list->GetCurrentDocument()->GetDocumentID(), first);
    }
    TickNextBox();
    list->OnActionPlayed(first);
    EXPECT_EQ(Boxes().size(), 1);
    EXPECT_FALSE(Silenced(Common::Photoshop::kPSPrefDontShowActionWarning));
    list->OnActionPlayed(first);
    EXPECT_TRUE(Boxes().isEmpty());
}

// The script warning waits for a registration in progress and leaves the current document alone.
TEST_F(PlayedWarningTest, AScriptWarnsUnlessTheListenersRegisterOrHaveRegistered)
{
    ORV::Core::CDocumentList* const list = ORV::Core::CDocumentList::Get();
    int32_t const first = OpenGeoreferenced();
    int32_t const second = OpenGeoreferenced();
    struct SCase
    {
        bool registered;
        bool inProgress;
        int boxes;
    };
    for (SCase const& row : {SCase{true, false, 0}, SCase{false, true, 0}, SCase{true, true, 0}, SCase{false, false, 1}})
    {
        scripting.registered = row.registered;
        scripting.inProgress = row.inProgress;
        list->OnScriptPlayed(first);
        QStringList const boxes = Boxes();
        ASSERT_EQ(boxes.size(), row.boxes) << row.registered << row.inProgress;
        if (row.boxes == 1)
        {
            EXPECT_TRUE(boxes[0].contains("Scripts cannot be used for georeferenced files")) << boxes[0].toStdString();
        }
        EXPECT_EQ(list->GetCurrentDocument()->GetDocumentID(), second);
    }
    TickNextBox();
    list->OnScriptPlayed(first);
    EXPECT_EQ(Boxes().size(), 1);
    EXPECT_FALSE(Silenced(Common::Photoshop::kPSPrefDontShowScriptWarning));
    list->OnScriptPlayed(first);
    EXPECT_TRUE(Boxes().isEmpty());
}

// A batch gives the action warning, and, with a destination folder after a georeferenced document
// closed without a save, the destination warning once; the closing is forgotten afterwards.
TEST_F(PlayedWarningTest, ABatchIntoAnotherFolderWarnsOfTheDocumentClosedUnsaved)
{
    ORV::Core::CDocumentList* const list = ORV::Core::CDocumentList::Get();
    int32_t const id = OpenGeoreferenced();
    scripting.registered = true;
    // A batch forgets the closing before it (an earlier test's documents closed at its quit).
    list->OnBatchCompleted(id, Common::CString());
    EXPECT_FALSE(list->IsClosedWithoutSaving());
    list->OnBatchCompleted(id, Common::CString("/out"));
    EXPECT_TRUE(Boxes().isEmpty());

    // Its file cannot be checked: the closing asks, and the answer is No.
    OpenGeoreferenced();
    Common::GUI::CResponder::Get().PushResult(CMessageBoxBase::No);
    list->OnDocumentClosed(id, Common::CString(), Common::CString(), true);
    EXPECT_EQ(Boxes().size(), 1);
    ASSERT_TRUE(list->IsClosedWithoutSaving());
    list->OnBatchCompleted(id, Common::CString());
    EXPECT_TRUE(Boxes().isEmpty()) << "saved in place";
    EXPECT_FALSE(list->IsClosedWithoutSaving());

    Common::GUI::CResponder::Get().PushResult(CMessageBoxBase::No);
    int32_t const other = OpenGeoreferenced();
    list->OnDocumentClosed(other, Common::CString(), Common::CString(), true);
    (void)Boxes();
    scripting.registered = false;
    list->OnBatchCompleted(other, Common::CString("/out"));
    QStringList const boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[0].contains("Actions cannot be used"));
    EXPECT_TRUE(boxes[1].contains("batch processing a georeferenced file into a folder different than original is not "
                                  "supported by Orvella and the files saved into such folder will NOT be georeferenced. We "
                                  "recommend changing the Destination setting"))
        << boxes[1].toStdString();
    EXPECT_FALSE(list->IsClosedWithoutSaving());
    list->OnBatchCompleted(other, Common::CString("/out"));
    EXPECT_EQ(Boxes().size(), 1) << "only the action warning";
}

} // namespace
