/*
 * Builds plug-in bundles in a temporary folder and checks that CBundleLoader loads them whole or
 * not at all, and that CPluginSequence calls their entries in the right order. MakeBundle lays out
 * the files, Load reads the manifest and binds the exports, and Register makes the plug-ins known
 * to the engine, which then reaches them by event through Play. A sequence needs a loader that is
 * already loaded and registered; it runs from Launch through the plays to Quit and records each
 * call it makes.
 */
#include "Host/Editor/CHostEditor.h"
#include "Host/Engine/CHostEngine.h"
#include "Host/Loader/CBundleLoader.h"
#include "Host/Loader/CPluginSequence.h"
#include "Host/Engine/CDescriptor.h"
#include "Platform/Photoshop/PICodes.h"

#include "../HostTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using Host::Loader::CBundleLoader;

namespace
{

// The two rows differ on purpose: an automation plug-in with a four-character event that starts
// with the editor, and a filter whose longer event is a string ID.
char const* const kGoodManifest = R"({"library": "libTest.so", "plugins": [
    {"export": "TestAutomationMain", "protocol": "automation", "name": "Tester", "event": "TsAu", "startup": true},
    {"export": "TestFilterMain", "protocol": "filter", "name": "Filter", "event": "0A1B2C3D-TEST-FILTER"}]})";

class BundleLoader : public ::testing::Test
{
protected:
    // Lays out Test.plugin with the test library and the manifest; returns the bundle folder.
    std::string MakeBundle(std::string const& manifest, bool withLibrary = true, std::string const& name = "Test")
    {
        std::string const bundle = folder.File(name + ".plugin");
        std::filesystem::create_directories(bundle + "/Contents/Resources");
        std::ofstream(bundle + "/Contents/Resources/Manifest.json") << manifest;
        // The copy is named after the bundle, so the default name gives libTest.so, the name the
        // manifests here ask for. Without it the bundle has a manifest and no library.
        if (withLibrary)
            std::filesystem::copy_file(HOST_TEST_BUNDLE, bundle + "/lib" + name + ".so",
                                       std::filesystem::copy_options::overwrite_existing);
        return bundle;
    }

    // Declared before the engine and therefore destroyed after it; a loader local to a test goes
    // before both, so the bundle's files outlast their users.
    HostTempFolder folder;
    Host::CHostEditor engine;
};

} // namespace

TEST_F(BundleLoader, LoadsBindsAndListsEveryPlugin)
{
    CBundleLoader loader;
    std::string error;
    std::string const bundle = MakeBundle(kGoodManifest);
    ASSERT_TRUE(loader.Load(bundle, error)) << error;
    EXPECT_TRUE(loader.IsLoaded());
    loader.Register(engine);
    ASSERT_EQ(loader.Plugins().size(), 2u);
    for (CBundleLoader::SPlugin const& plugin : loader.Plugins())
    {
        ASSERT_NE(plugin.ref, nullptr);
        EXPECT_NE(plugin.entry, nullptr);
        // The ref is checked after Register, when the engine must recognize it as one of its
        // plug-ins.
        EXPECT_TRUE(engine.IsPlugin(plugin.ref));
    }
    EXPECT_EQ(loader.Plugins()[0].event, PIFourCC('TsAu'));
    // The string ID has no four-character code of its own, so the event must equal the number the
    // engine's string table gives for that text.
    EXPECT_EQ(loader.Plugins()[1].event, engine.StringIds().TypeId("0A1B2C3D-TEST-FILTER"));
}

TEST_F(BundleLoader, RefusesWithAClearErrorAndLeavesNothingLoaded)
{
    // Each case is a manifest, whether the library is there, and a part of the message expected.
    // Several cases name an export that can be looked up or a library that is present, so finding
    // a symbol is not enough for Load to succeed.
    struct Case
    {
        std::string manifest;
        bool withLibrary;
        std::string says;
    } const cases[] = {
        {R"({"library": "libTest.so", "plugins": [{"export": "NoSuchMain", "protocol": "automation",
            "name": "Ghost", "event": "Ghst"}]})",
         true, "does not export NoSuchMain (plug-in \"Ghost\")"},
        // Found by the lookup in the C library the bundle depends on, not in the bundle.
        {R"({"library": "libTest.so", "plugins": [{"export": "free", "protocol": "automation",
            "name": "Freed", "event": "Free"}]})",
         true, "refused the entry free (plug-in \"Freed\"): it lies in "},
        {R"({"library": "libTest.so", "plugins": [{"export": "TestAutomationMain", "protocol": "automation",
            "name": "Tester", "event": "TsAu"}, {"export": "malloc", "protocol": "filter", "name": "Alloc",
            "event": "Allo"}]})",
         true, "refused the entry malloc (plug-in \"Alloc\")"},
        {R"({"library": "libTest.so", "plugins": [{"export": "TestAutomationMain", "protocol": "robot",
            "name": "R", "event": "Robo"}]})",
         true, "plug-in 1: \"protocol\""},
        {R"({"library": "libOther.so", "plugins": [{"export": "TestAutomationMain", "protocol": "automation",
            "name": "T", "event": "TsAu"}]})",
         true, "names the library libOther.so"},
        {kGoodManifest, false, "cannot load"},
    };
    for (Case const& c : cases)
    {
        // The bundle of the case before is removed first. The last case has no library, and a
        // libTest.so left behind would let it load.
        std::filesystem::remove_all(folder.File("Test.plugin"));
        std::string const bundle = MakeBundle(c.manifest, c.withLibrary);
        CBundleLoader loader;
        std::string error;
        EXPECT_FALSE(loader.Load(bundle, error)) << c.says;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_FALSE(loader.IsLoaded());
        // One bad row refuses the whole bundle: in the malloc case the first row is good, and
        // still no plug-in may be listed.
        EXPECT_TRUE(loader.Plugins().empty());
    }
}

TEST_F(BundleLoader, AnUnloadableLibraryIsAnError)
{
    std::string const bundle = MakeBundle(kGoodManifest, false);
    // The file exists under the right name but holds plain text, so the failure comes from loading
    // it and not from a missing file.
    std::ofstream(bundle + "/libTest.so") << "not a library";
    CBundleLoader loader;
    std::string error;
    EXPECT_FALSE(loader.Load(bundle, error));
    EXPECT_NE(error.find("cannot load"), std::string::npos) << error;
    EXPECT_FALSE(CBundleLoader().Load(folder.File("Missing.plugin"), error));
    EXPECT_NE(error.find("no plug-in bundle"), std::string::npos) << error;
}

TEST_F(BundleLoader, FindsTheOptionThenTheSettingThenTheInstallation)
{
    ::unsetenv("ORVELLA_BUNDLE");
    ::setenv("ORVELLA_INSTALL_PREFIX", "/opt/prefix", 1);
    // The three places are tried from the weakest up, each time with the weaker ones still set, so
    // each result also proves the precedence. The variables belong to the whole process and are
    // cleared at the end for the tests that follow.
    EXPECT_EQ(CBundleLoader::FindBundle(""), "/opt/prefix/Applications/Halvoren/Orvella/Orvella Plug-in/Orvella.plugin");
    ::setenv("ORVELLA_BUNDLE", "/from/setting.plugin", 1);
    EXPECT_EQ(CBundleLoader::FindBundle(""), "/from/setting.plugin");
    EXPECT_EQ(CBundleLoader::FindBundle("/from/option.plugin"), "/from/option.plugin");
    ::unsetenv("ORVELLA_BUNDLE");
    ::unsetenv("ORVELLA_INSTALL_PREFIX");
}

TEST_F(BundleLoader, TheSequenceStartsCallsFiltersToTheEndAndShutsDown)
{
    CBundleLoader loader;
    std::string error;
    ASSERT_TRUE(loader.Load(MakeBundle(kGoodManifest), error)) << error;
    loader.Register(engine);
    std::vector<std::string> lines;
    {
        // Scoped so that the sequence is gone before the loader is checked below. Its calls are
        // copied into lines while it still exists, after Quit, so that the shutdown calls are
        // among them.
        Host::Loader::CPluginSequence sequence(engine, loader, nullptr);
        sequence.Launch();
        EXPECT_TRUE(sequence.IsStarted(loader.Plugins()[0]));
        // Play hands back what the plug-in's Do It answered; the same -128 stands in the recorded
        // calls.
        EXPECT_EQ(engine.Play(loader.Plugins()[0].event, nullptr, kPIDialogSilent), -128);
        // A single Play of a filter makes six calls: Parameters, Prepare, Start, Continue twice
        // and Finish.
        EXPECT_EQ(engine.Play(loader.Plugins()[1].event, nullptr, kPIDialogDisplay), 0);
        sequence.Quit();
        for (auto const& call : sequence.Calls())
            lines.push_back(call.plugin + " " + call.call + " " + std::to_string(call.result));
    }
    std::vector<std::string> const expected = {
        "Tester SP Interface Startup 0", "editor Ntfy FrId 0", "Tester Do It -128", "Filter Parameters 0",
        "Filter Prepare 0", "Filter Start 0", "Filter Continue 0", "Filter Continue 0", "Filter Finish 0",
        "Tester SP Interface Shutdown 0", "editor unload 0"};
    // Compared as a whole list, so an extra, missing or reordered call fails. Shutdown has to come
    // before the unload, while the plug-in's code is still there to be called.
    EXPECT_EQ(lines, expected);
    EXPECT_FALSE(loader.IsLoaded());
}

TEST_F(BundleLoader, AnAutomationPluginNotStartedWithTheEditorIsStartedBeforeItsFirstDoIt)
{
    CBundleLoader loader;
    std::string error;
    ASSERT_TRUE(loader.Load(MakeBundle(R"({"library": "libTest.so", "plugins": [
        {"export": "TestAutomationMain", "protocol": "automation", "name": "Later", "event": "TsLa"}]})"),
                            error))
        << error;
    loader.Register(engine);
    std::vector<std::string> lines;
    {
        Host::Loader::CPluginSequence sequence(engine, loader, nullptr);
        sequence.Launch();
        // The row has no "startup", so Launch leaves the plug-in alone and only the editor's
        // notification is recorded.
        EXPECT_FALSE(sequence.IsStarted(loader.Plugins()[0]));
        EXPECT_EQ(engine.Play('TsLa', nullptr, kPIDialogSilent), -128);
        // The second play must not start the plug-in again: the expected list has one Startup
        // followed by two Do It.
        EXPECT_EQ(engine.Play('TsLa', nullptr, kPIDialogSilent), -128);
        sequence.Quit();
        for (auto const& call : sequence.Calls())
            lines.push_back(call.plugin + " " + call.call);
    }
    std::vector<std::string> const expected = {"editor Ntfy FrId", "Later SP Interface Startup", "Later Do It",
                                               "Later Do It", "Later SP Interface Shutdown", "editor unload"};
    EXPECT_EQ(lines, expected);
}
